// The model window's side of the pointer: the side panel's read-out labels
// by number, and the drawing area's events handed to the pointer handlers.

#include <QLabel>
#include <QMouseEvent>

#include "editor/pointer.h"
#include "editor/ui/model_window.h"

namespace kelta {

namespace {

PointerEvent EventOf(const QMouseEvent* e, PointerEvent::Button pressed) {
    PointerEvent p;
    p.At = e->position().toPoint();
    p.Pressed = pressed;
    p.MiddleHeld = e->buttons().testFlag(Qt::MiddleButton) || pressed == PointerEvent::Middle;
    p.Shift = e->modifiers().testFlag(Qt::ShiftModifier);
    p.Alt = e->modifiers().testFlag(Qt::AltModifier);
    p.Ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    return p;
}

PointerEvent::Button ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
    case Qt::LeftButton:
        return PointerEvent::Left;
    case Qt::RightButton:
        return PointerEvent::Right;
    case Qt::MiddleButton:
        return PointerEvent::Middle;
    default:
        return PointerEvent::None;
    }
}

} // namespace

void TForm2::BindReadoutLabels() {
    for (int n : {1, 2, 3})
        PanelLabels[size_t(n)] = ReadoutLabels[size_t(n - 1)];
    PanelLabels[7] = Label7;
    PanelLabels[8] = Label8;
    PanelLabels[30] = Label30;
    // The values in two columns: Label9..Label14 and Label20..Label25.
    for (int k = 0; k < 6; ++k) {
        PanelLabels[size_t(9 + k)] = SchemeLines[size_t(k)];
        PanelLabels[size_t(20 + k)] = SchemeLines[size_t(6 + k)];
    }
}

void TForm2::SetPanelText(int label, const QString& text) {
    if (label >= 1 && label <= 30 && PanelLabels[size_t(label)]) PanelLabels[size_t(label)]->setText(text);
}

QString TForm2::PanelText(int label) const {
    if (label >= 1 && label <= 30 && PanelLabels[size_t(label)]) return PanelLabels[size_t(label)]->text();
    return {};
}

void TForm2::PaintBox1MouseDown(QMouseEvent* e) {
    if (Pointer) Pointer->PaintBox1MouseDown(EventOf(e, ButtonOf(e)));
}

void TForm2::PaintBox1MouseMove(QMouseEvent* e) {
    if (Pointer) Pointer->PaintBox1MouseMove(EventOf(e, PointerEvent::None));
}

void TForm2::PaintBox1MouseUp(QMouseEvent* e) {
    if (Pointer) Pointer->PaintBox1MouseUp(EventOf(e, ButtonOf(e)));
    // The context menu opens where the right button came up.
    if (e->button() == Qt::RightButton && DrawingAreaTag != 1) OpenPopupMenu1(e->globalPosition().toPoint());
}

} // namespace kelta
