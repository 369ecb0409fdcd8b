#pragma once
// The side panel's lines by the numbers the window gives them (Label1 ..
// Label30), taken from the panel's typed part.

#include <QLabel>

#include "editor/ui/model_window_parts.h"

namespace kelta::test {

// nullptr for a number the panel has no line of.
inline QLabel* SidePanelLine(const SidePanel& side, int n) {
    if (n >= 1 && n <= 6) return side.ReadoutLabels[size_t(n - 1)];
    if (n >= 9 && n <= 14) return side.SchemeLines[size_t(n - 9)];
    if (n >= 20 && n <= 25) return side.SchemeLines[size_t(n - 14)];
    switch (n) {
    case 7:
        return side.Kind;
    case 8:
        return side.Number;
    case 18:
        return side.PreviewCaption;
    case 30:
        return side.Face;
    default:
        return nullptr;
    }
}

} // namespace kelta::test
