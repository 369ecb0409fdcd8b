#pragma once
// Captions of the main window in both languages.

#include <span>

#include "core/ui/captions.h"

namespace kelta {

std::span<const CaptionText> MainWindowCaptions();

} // namespace kelta
