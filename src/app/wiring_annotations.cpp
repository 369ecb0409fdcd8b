// The dimension and label windows and the quick 2D supports window in the
// running program: what they need of the main window, the model window and
// its drawing area.

#include <QComboBox>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include "app/application.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/pointer.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/support2d_window.h"
#include "register/ui/register_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

// Fills in the callbacks through which the annotation windows and the 2D supports window reach the
// main window, the model window and the view. Entry with its two windows must exist before the
// call, since their links are written at once. The callbacks look up the other windows only when
// they run, and they hold the store by reference, so it must outlive them. The supports window's
// links come second because several are taken from the annotation links.
void ApplicationWindows::InstallAnnotations(ModelStore& store) {
    AnnotationWindows& w = *Entry->Annot;
    AnnotationLinks& l = w.Context.Links;
    l.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    l.Repaint = [this] { Form2->Repaint(); };
    l.RepaintSuspended = [this] { return Form2->RepaintTag() != 0; };
    l.DrawNewest = [this] { View->DrawNewestAnnotation(); };
    l.DrawAll = [this] { View->FormPaint(); }; // the annotations come with every copy
    l.DrawSnapMarker = [this, &store](QPoint at) {
        const QColor colour = QColor::fromRgb(store.Appearance.Colours[ColourSlot::Supports]);
        // A square of 10 pixels around the point: at (100, 80) it covers 95 to 104 across and 75
        // to 84 down.
        View->Area->DrawOnScreen(
            [at, colour](QPainter& p) { p.fillRect(at.x() - 5, at.y() - 5, 10, 10, colour); });
    };
    l.View = [this]() -> const ViewState* { return &View->View; };
    // The rectangle comes from a callback that may not be set; the answer is then an empty
    // rectangle.
    l.DrawingAreaRect = [this] { return Entry->DrawingAreaRect ? Entry->DrawingAreaRect() : QRect(); };
    l.SchemeToolbarRect = [this] {
        QWidget* bar = Form2->SchemeBar().Bar;
        // Asks about the bar's own state within the model window, so a model window that is itself
        // hidden does not count as a hidden bar.
        if (!bar || !bar->isVisibleTo(Form2.get())) return QRect();
        return QRect(bar->mapTo(Form2.get(), QPoint(0, 0)), bar->size());
    };
    // Only the central widget is switched; what the model window holds outside it keeps its state.
    l.EnableModelWindow = [this](bool on) { Form2->centralWidget()->setEnabled(on); };
    l.ClearHoverMark = [this] { Form2->Mouse.HoverMarkShown = 0; };
    l.PassLeftRelease = [this] {
        if (!Form2->Pointer) return;
        PointerEvent e;
        e.Pressed = PointerEvent::Left;
        Form2->Pointer->PaintBox1MouseUp(e);
    };
    // The bar's distance button is the model window's own distance mode.
    l.DistanceMode = [this] { Form2->Odleglosc1Click(); };

    TSupport2D& s = *w.Support2D;
    Support2DLinks& k = s.Links;
    k.Choice = [this] {
        LoadChoice c;
        c.Scheme = Form2->Side().Scheme->value();
        c.SchemeName = Form2->SchemeBar().Schemes->currentText();
        c.Category = Form2->SchemeBar().Categories->currentText();
        return c;
    };
    // setChecked does not emit clicked, so the button's handler is called by hand. A button
    // already down is left alone, which makes a repeated call harmless.
    auto press = [](QToolButton* b, auto handler) {
        if (!b || b->isChecked()) return;
        b->setChecked(true);
        handler();
    };
    k.ShowSupports = [this, press] {
        press(Form2->Numbering().ShowSupports, [this] { Form2->SpeedButton51Click(); });
    };
    k.ShowLoads = [this, press] {
        press(Form2->Numbering().ShowLoads, [this] { Form2->SpeedButton50Click(); });
    };
    k.SetGravity = [this](bool down) {
        if (Form2->SchemeBar().Gravity) Form2->SchemeBar().Gravity->setChecked(down);
    };
    // Taken from l as it stands here, so the assignments above have to come first.
    k.Repaint = l.Repaint;
    k.ClearHoverMark = l.ClearHoverMark;
    k.SetMode = l.SetMode;
    k.HideHints = [this] { Form1->HideHints(); };
    k.EnableModelWindow = l.EnableModelWindow;
    k.SetTypeFilter = [this](int item) { Form2->EditCommands().ObjectType->setCurrentIndex(item); };
    k.CollapseToolWindows = [this] { Entry->CollapseToolWindows(); }; // not itself
    k.OpenRegisterSupports = [this] { Form12->DodajMaterial(Form2.get()); };
    k.Wheel = [this, &store](bool up) {
        Form1->WheelTarget = 2;
        // Loads that are hidden are shown first, with the load filter emptied, so that the change
        // of arrow size can be seen.
        if (Form2->Numbering().ShowLoads && !Form2->Numbering().ShowLoads->isChecked()) {
            Form2->Numbering().ShowLoads->setChecked(true);
            store.Counters.LoadFilter = SetofByte{0};
        }
        // The two factors undo each other: from 1.0 one turn up gives 1.2, and one turn down
        // brings it back to about 1.0.
        store.LoadArrowScale = up ? store.LoadArrowScale * 1.2f : store.LoadArrowScale / 1.2f;
        Form2->Repaint();
    };
}

} // namespace kelta
