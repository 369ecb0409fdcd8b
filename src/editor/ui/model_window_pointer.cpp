// The model window's side of the pointer: the read-out labels and the
// preview box of the side panel, the drawing area's events handed to the
// pointer handlers, and the wheel's target while the pointer is over the
// side panel, the tool bar or the scheme spin box.

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/main_window.h"
#include "editor/pointer.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"

namespace kelta {

namespace {

// Sets the wheel's target to 2 when the pointer enters or moves over a widget.
class WheelTargetWatch : public QObject {
  public:
    WheelTargetWatch(QWidget* w, TForm1& form1) : QObject(w), form1_(form1) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove ||
            event->type() == QEvent::HoverMove)
            form1_.WheelTarget = 2;
        return false;
    }

  private:
    TForm1& form1_;
};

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

void TForm2::BuildReadoutPanel(QVBoxLayout* layout) {
    auto label = [this](int n) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        PanelLabels[size_t(n)] = l;
        return l;
    };
    auto* kind = new QHBoxLayout;
    kind->addWidget(label(7));
    kind->addWidget(label(8));
    kind->addWidget(label(30));
    kind->addStretch(1);
    layout->addLayout(kind);
    for (int n : {1, 2, 3})
        layout->addWidget(label(n));
    // The values in two columns: Label9..Label14 and Label20..Label25.
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(2);
    values->setVerticalSpacing(0);
    for (int k = 0; k < 6; ++k) {
        values->addWidget(label(9 + k), k, 0);
        values->addWidget(label(20 + k), k, 1);
    }
    layout->addLayout(values);
    Label18 = new QLabel(QStringLiteral("Element"), Panel1);
    Label18->setObjectName(QStringLiteral("Label18"));
    layout->addWidget(Label18);
    PaintBox3 = new PreviewBox(Panel1);
    layout->addWidget(PaintBox3, 0, Qt::AlignHCenter);

    // The wheel acts on the scheme and view controls while the pointer is
    // over the side panel, the tool bar or the scheme spin box.
    new WheelTargetWatch(Panel1, form1_);
    if (ToolBar1) new WheelTargetWatch(ToolBar1, form1_);
    if (SpinEdit1) new WheelTargetWatch(SpinEdit1, form1_);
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
}

} // namespace kelta
