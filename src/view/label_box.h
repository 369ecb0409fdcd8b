#pragma once
// A box a label of the picture takes, with its text (empty for a place kept
// free: a toolbar over the drawing, the results legend, a symbol drawn), or
// a stroke of a figure (an arrow's shaft, a support's bar) that labels keep
// clear of.

#include <QPoint>
#include <QRect>
#include <QString>

namespace kelta {

struct LabelBox {
    LabelBox() = default;
    LabelBox(const QRect& box, const QString& text = {}) : Box(box), Text(text) {}

    QRect Box; // for a stroke, the box around it
    QString Text;
    // A stroke from A to B, Half pixels wide on each side: a label keeps
    // clear of the stroke itself, not of the whole box around a slanting one.
    bool Stroke = false;
    QPoint A, B;
    int Half = 0;

    static LabelBox StrokeOf(QPoint a, QPoint b, int half);
    // Whether a label in box r would cover this box or stroke.
    bool Meets(const QRect& r) const;
};

} // namespace kelta
