#pragma once
// Captions of the options dialog in Polish and English.

#include <cstdint>
#include <span>

namespace kelta {

struct OptionsText {
    const char* Control; // object name; "" the window, "Name:i" item i of a choice
    const char* Polish;
    const char* English;
};

std::span<const OptionsText> OptionsDialogTexts();

} // namespace kelta
