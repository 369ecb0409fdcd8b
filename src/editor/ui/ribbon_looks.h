#pragma once
// The three looks of the model window's ribbon (0 Luna, 1 Obsidian,
// 2 Silver) as style sheets of the bar, and the colours of the status bar
// under the drawing area that go with them.

#include <QRgb>
#include <QString>

namespace kelta {

struct LookColours {
    QRgb Background; // the bar, the tab row and the status bar
    QRgb Page;       // the pages and the chosen tab
    QRgb Group;      // the group frames
    QRgb Border;
    QRgb Text;
};

// The colours of a look; another value gives those of Luna.
LookColours RibbonLookColours(int look);
// The bar's style sheet of a look.
QString RibbonLookStyle(int look);

} // namespace kelta
