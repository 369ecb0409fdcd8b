#include "editor/ui/ribbon_looks.h"

#include <QColor>

namespace kelta {

namespace {
// Each text colour keeps a contrast of at least 4.5:1 on every background
// of its look, so captions stay readable on tabs, pages and groups alike.
const LookColours kLooks[3] = {
    {qRgb(191, 219, 255), qRgb(223, 236, 255), qRgb(207, 227, 255), qRgb(141, 178, 227), qRgb(21, 66, 139)},
    {qRgb(83, 83, 83), qRgb(60, 60, 60), qRgb(70, 70, 70), qRgb(30, 30, 30), qRgb(255, 255, 255)},
    {qRgb(208, 212, 221), qRgb(233, 235, 240), qRgb(221, 224, 230), qRgb(160, 166, 178), qRgb(0, 0, 0)},
};

QString Hex(QRgb c) {
    return QColor(c).name();
}
} // namespace

LookColours RibbonLookColours(int look) {
    return kLooks[look >= 0 && look <= 2 ? look : 0];
}

QString RibbonLookStyle(int look) {
    const LookColours c = RibbonLookColours(look);
    return QStringLiteral(
               "#Ribbon1 { background: %1; }"
               "#Ribbon1 QTabBar::tab { background: %1; color: %5; padding: 3px 12px; border: 1px solid %1; }"
               "#Ribbon1 QTabBar::tab:selected { background: %2; border: 1px solid %4; border-bottom: none; }"
               "#RibbonPages, #RibbonPages > QWidget { background: %2; }"
               "#RibbonPages QFrame { background: %3; border: 1px solid %4; border-radius: 3px; }"
               "#RibbonPages QLabel, #RibbonPages QCheckBox, #RibbonPages QToolButton { color: %5; border: "
               "none; "
               "background: transparent; }"
               // The check boxes draw their box in the caption's colour, so an
               // unticked one shows on the dark look as well as on the light
               // ones; a ticked one is filled inside.
               "#RibbonPages QCheckBox::indicator { width: 7px; height: 7px; padding: 2px; border: 1px solid %5; "
               "background: transparent; }"
               "#RibbonPages QCheckBox::indicator:checked { background: %5; background-clip: content; }"
               "#RibbonPages QToolButton:checked { background: %1; border: 1px solid %4; }"
               "#RibbonPages QToolButton:hover { border: 1px solid %4; }"
               "#Ribbon1 QLabel, #RibbonQuickAccessToolbar1 QToolButton { color: %5; }")
        .arg(Hex(c.Background), Hex(c.Page), Hex(c.Group), Hex(c.Border), Hex(c.Text));
}

} // namespace kelta
