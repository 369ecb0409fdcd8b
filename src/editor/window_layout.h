#pragma once
// The model window's layout arithmetic: the recent-file captions of the
// application menu, the spacing of the side panel's six read-out lines and
// the places of the scheme block's twelve lines.

#include <QString>
#include <array>

namespace kelta {

// A recent-file caption as the application menu shows it: up to 46
// characters whole; a longer one as its first 18 characters, "..." and its
// last 21 characters (42 in all).
QString RecentItemCaption(const QString& caption);

// The read-out panel with its six lines of height h: the panel's height
// becomes 6h + 5b + 4 for the spacing b = (height - 6h - 4) div 5, at least 1,
// and the lines stand from top 2 down, b apart.
struct ReadoutLayout {
    int PanelHeight = 0;
    std::array<int, 6> Tops{};
};
ReadoutLayout Panel2Layout(int panelHeight, int lineHeight);

// The scheme block's twelve read-out lines of height h: the first at top 102,
// each next one 2 pixels under the one before.
std::array<int, 12> SchemeLineTops(int lineHeight);

} // namespace kelta
