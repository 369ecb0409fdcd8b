#include "editor/window_layout.h"

#include <algorithm>

namespace kelta {

QString RecentItemCaption(const QString& caption) {
    constexpr int Whole = 46, Head = 18, Tail = 21;
    if (caption.size() <= Whole) return caption;
    return caption.left(Head) + QStringLiteral("...") + caption.right(Tail);
}

ReadoutLayout Panel2Layout(int panelHeight, int lineHeight) {
    const int h = std::max(lineHeight, 0);
    // Integer division truncates towards zero; any spacing below 1 is 1.
    const int spacing = std::max((panelHeight - 6 * h - 4) / 5, 1);
    ReadoutLayout l;
    l.PanelHeight = 6 * h + 5 * spacing + 4;
    int top = 2;
    for (int& t : l.Tops) {
        t = top;
        top += h + spacing;
    }
    return l;
}

std::array<int, 12> SchemeLineTops(int lineHeight) {
    std::array<int, 12> tops{};
    int top = 102;
    for (int& t : tops) {
        t = top;
        top += lineHeight + 2;
    }
    return tops;
}

} // namespace kelta
