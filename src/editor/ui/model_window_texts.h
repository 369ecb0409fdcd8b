#pragma once
// Captions and hints of the model window in both languages.

#include <span>

#include "core/ui/captions.h"

namespace kelta {

// The captions of every control of the window, its ribbon's included.
std::span<const CaptionText> ModelWindowCaptions();
std::span<const CaptionText> ModelWindowHints();
// Label19 while the element-results palette shows global axes (the table
// holds the local-axes caption).
const CaptionText& GlobalAxesCaption();
// Hints of the editing commands, shortcuts, openers and option buttons
// (their captions stand in the ribbon's command table).
std::span<const CaptionText> CommandHints();

} // namespace kelta
