// The language commands of the main window, "&Polish" and "&English".

#include "core/language.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/main_window.h"
#include "core/ui/qt_translations.h"

namespace kelta {

void TForm1::SwitchLanguage(uint8_t language) {
    store_.Language = language == LanguageEnglish ? LanguageEnglish : LanguagePolish;

    // A clear screen first: tool windows parked, other dialogs closed; the
    // result palettes stay in view while results are shown.
    ZamknijInneOkna();
    if (store_.ResultsLoaded && n_.Get<ModelFileControls>().ModelWindowVisible())
        n_.Get<ResultPaletteWindows>().ShowPalettes();
    if (CloseOptionsIfActive) CloseOptionsIfActive();

    // Category names, group 0 and the windows that caption themselves.
    kelta::SwitchLanguage(store_, store_.Language, n_);
    n_.Get<SchemeListControls>().RefillCategoryList();

    // Qt's own dialogs speak the language too, and so does the run tray.
    UseQtTranslations(store_.Language);
    n_.Get<ProgressTrayServices>().ApplyLanguage(store_.Language);
    ApplyCaptions();
    n_.Get<CaptionsAndLooks>().ApplyCaptions();
}

} // namespace kelta
