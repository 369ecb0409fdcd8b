#pragma once
// A box a label of the picture takes, with its text (empty for a place kept
// free: a toolbar over the drawing, the results legend).

#include <QRect>
#include <QString>

namespace kelta {

struct LabelBox {
    QRect Box;
    QString Text;
};

} // namespace kelta
