// The model window's view controls: the mode buttons, "Unselect", the
// rotation buttons with their automatic rotation (Timer1), the mouse wheel
// and where it acts (WheelTarget), the "Skaluj obciążenia" arrows, "Model"
// of the results page, and the one-shot idle hint (Timer2).

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/view_controls.h"

namespace kelta {

namespace {

// The rotation buttons of both pages by direction (1 +X, 2 -X, 3 +Y, 4 -Y,
// 5 +Z, 6 -Z).
struct RotationButtons {
    const char* Edycja;
    const char* Widok;
};
// The place in the table is the direction less one, so the order of the rows must not change:
// direction 3 (+Y) reads row 2, SpeedButton59 and SpeedButton93.
constexpr RotationButtons kRotation[6] = {
    {"SpeedButton76", "SpeedButton92"}, {"SpeedButton56", "SpeedButton82"},
    {"SpeedButton59", "SpeedButton93"}, {"SpeedButton78", "SpeedButton94"},
    {"SpeedButton55", "SpeedButton95"}, {"SpeedButton58", "SpeedButton96"},
};

} // namespace

// Run this once the ribbon's controls and Panel9 exist. A name that is not found is passed over
// silently and its button stays without a handler.
void TForm2::BuildViewControls() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(4000);
    // One start gives one hint, 4 seconds later; another needs StartIdleHint again.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    for (int d = 1; d <= 6; ++d)
        for (const char* name : {kRotation[d - 1].Edycja, kRotation[d - 1].Widok})
            if (auto* b = RibbonControl<RotationButton>(name)) {
                // The direction is captured by value, as d has changed or gone by the time the
                // button is used.
                b->DoubleClicked = [this, d] { SpeedButtonRotationDblClick(d); };
                b->Released = [this] { SpeedButton8MouseUp(); };
            }
    for (const char* name : {"SpeedButton7", "SpeedButton7Widok"})
        if (auto* b = RibbonControl<QToolButton>(name))
            connect(b, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    // "Select" also shows the selection.
    for (const char* name : {"SpeedButton25", "SpeedButton25Widok"})
        if (auto* b = RibbonControl<QToolButton>(name))
            connect(b, &QToolButton::clicked, this, [this] {
                if (SelectionOverlayHook) SelectionOverlayHook();
            });
    for (const char* name : {"SpeedButton4", "SpeedButton108"})
        if (auto* b = RibbonControl<QToolButton>(name))
            connect(b, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    for (const char* name : {"SpeedButton5", "SpeedButton107"})
        if (auto* b = RibbonControl<QToolButton>(name))
            connect(b, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    if (auto* b = RibbonControl<QToolButton>(Ribbon::SpeedButton100))
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton100Click(); });

    // Over the side panel, the scheme toolbar and the load-scale arrows the
    // wheel scales the load arrows.
    for (QWidget* w : {static_cast<QWidget*>(Panel9)})
        WatchWheelTarget(w);
    for (const char* name : {"SpeedButton4", "SpeedButton5", "SpeedButton107", "SpeedButton108"})
        WatchWheelTarget(RibbonControl<QWidget>(name));
}

// Takes null, so a control missing from the ribbon needs no test by the caller. Only descendants
// present now are watched; a child added later needs another call. Tracking makes moves arrive
// with no button pressed.
void TForm2::WatchWheelTarget(QWidget* w) {
    if (!w) return;
    w->setMouseTracking(true);
    w->installEventFilter(this);
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

// Objects are numbered from 1, so the loop runs up to and including Header.N; an empty model is
// just repainted.
void TForm2::SpeedButton7Click() {
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
    Repaint();
}

// The second press of a double click starts the rotation and letting go ends it, so it runs while
// the button is held. The first turn comes after one interval, not at once.
void TForm2::SpeedButtonRotationDblClick(int direction) {
    Timer1Tag = direction;
    Timer1->start();
}

// The release of the first click also comes here, before any rotation runs; stopping an idle timer
// does nothing.
void TForm2::SpeedButton8MouseUp() {
    Timer1Tag = 0;
    Timer1->stop();
}

void TForm2::Timer1Timer() {
    if (Timer1Tag < 1 || Timer1Tag > 6 || !RotateHook) return;
    // Ten calls at each 300 ms tick make about 33 calls a second.
    for (int step = 0; step < 10; ++step)
        RotateHook(Timer1Tag);
}

void TForm2::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A hidden window cannot receive the release that ends the rotation.
    SpeedButton8MouseUp();
}

// The sign of the step count gives the direction and its size the number of calls: -2 runs
// FormMouseWheelDown twice, 0 runs nothing.
void TForm2::WheelTurned(QWheelEvent* event) {
    const int steps = wheelSteps_.Add(event->angleDelta().y());
    for (int k = 0; k < std::abs(steps); ++k)
        steps > 0 ? FormMouseWheelUp() : FormMouseWheelDown();
}

void TForm2::wheelEvent(QWheelEvent* event) {
    WheelTurned(event);
    // Accepting keeps the event from going on to a parent widget.
    event->accept();
}

void TForm2::SpinButton1UpClick() {
    ScaleLoadArrows(1.5f);
}
void TForm2::SpinButton1DownClick() {
    ScaleLoadArrows(1 / 1.5f);
}

// Factors multiply up: three clicks up from 1 give 1.5 * 1.5 * 1.5 = 3.375, and three down lead
// back to 1 but for rounding.
void TForm2::ScaleLoadArrows(float factor) {
    form1_.WheelTarget = 2;
    // Hidden loads are switched on first, so that the scaling can be seen. The filter is set after
    // the check box, so it holds whatever the box's own handlers did; loads already shown keep
    // their filter.
    if (!numbering_.ShowLoads->isChecked()) {
        numbering_.ShowLoads->setChecked(true);
        store_.Counters.LoadFilter = SetofByte{0};
    }
    store_.LoadArrowScale *= factor;
    Repaint();
}

void TForm2::StartIdleHint() {
    Timer2->start();
}

void TForm2::StopIdleHint() {
    Timer2->stop();
}

bool TForm2::RotationRunning() const {
    return Timer1 && Timer1->isActive();
}

bool TForm2::IdleHintRunning() const {
    return Timer2 && Timer2->isActive();
}

void TForm2::Timer2Timer() {
    Timer2->stop();
    const std::array<QString, 4> l = IdleHint(store_.Language);
    form1_.UstawFiszka(l[0], l[1], l[2], l[3]);
}

void TForm2::SpeedButton100Click() {
    if (modelCommands_.Save->isChecked()) SetSaveButtonDown(false);
    // An accepted close hides the window, which also ends a running rotation through hideEvent. A
    // refused one leaves the caption, the pages and the cursor as they are.
    if (!close()) return; // the user kept the model
    frame_.Caption->setText(EditionCaption(form1_.ModelPath(), store_.Language));
    ShowModelPages();
    unsetCursor();
    form1_.ReturnToModel();
    Repaint();
    RebuildQuickAccess();
}

} // namespace kelta
