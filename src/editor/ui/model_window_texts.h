#pragma once
// Captions and hints of the model window in both languages.

#include <span>

#include "core/ui/captions.h"

namespace kelta {

std::span<const CaptionText> ModelWindowCaptions();
std::span<const CaptionText> ModelWindowHints();
// The numbering, loads-and-supports and redraw controls (the same in both
// languages).
std::span<const CaptionText> LabelControlCaptions();
// The editing commands, shortcuts, openers and option buttons with their
// ribbon groups.
std::span<const CaptionText> CommandCaptions();
std::span<const CaptionText> CommandHints();
// The five ribbon pages in order: Model, Edycja, Parametry, Widok, Ustaw.
std::span<const CaptionText> RibbonPageCaptions();
// Label19 while the element-results palette shows global axes (the table
// holds the local-axes caption).
const CaptionText& GlobalAxesCaption();

} // namespace kelta
