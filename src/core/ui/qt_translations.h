#pragma once
// Qt's own texts (the buttons and labels of the open, save, print and page
// setup dialogs, the standard buttons) in the program's language, from the
// translations the system installs for Qt.

#include <QLocale>
#include <cstdint>

namespace kelta {

// The locale of Qt's own dates and names (the calendar's day and month
// names) in the language: Polish or English.
QLocale ProgramLocale(uint8_t language);

// Puts Qt's own texts into the language (0 Polish, 1 English, which is Qt's
// own), and the program's calendars into its locale. False when the system
// has no translation for it; the texts then stay English.
bool UseQtTranslations(uint8_t language);

} // namespace kelta
