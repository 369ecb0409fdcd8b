#pragma once
// Captions and messages of the units window in Polish and English.

#include <span>

namespace kelta {

struct UnitsText {
    const char* Control; // object name, "" the window
    const char* Polish;
    const char* English;
};

std::span<const UnitsText> UnitsWindowTexts();

// The warning after a change of units, and the refusal of general units when
// the register is full.
const char* UnitsNotConvertedText(int language);
const char* UnitsRegisterFullText(int language);

} // namespace kelta
