#include "editor/pointer.h"

#include <utility>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

PointerHandlers::PointerHandlers(ModelStore& store, Services nb, ViewState& view, PointerHost& host)
    : store_(store), nb_(nb), view_(view), host_(host) {}

ReadoutSettings PointerHandlers::Settings() const {
    return CurrentReadoutSettings(store_, Results, UnitLabels ? UnitLabels() : DerivedUnitLabels{});
}

bool PointerHandlers::IsObject(int n) const {
    return n >= 1 && n <= store_.Header.N && store_.HasObjectRecord(n);
}

bool PointerHandlers::IsNode(int n) const {
    return n >= 1 && n <= store_.Counters.NN && store_.HasMeshRecord(n);
}

bool PointerHandlers::IsElement(int e) const {
    return e >= 1 && e <= store_.Counters.NE && store_.HasMeshRecord(e);
}

int PointerHandlers::ObjectKind(int n) const {
    return IsObject(n) ? std::as_const(store_).Obj(n).Kind : -1;
}

bool PointerHandlers::PixelOf(const TPoint3D& p, QPoint& pixel) const {
    QPoint q;
    if (!view_.XYZ(p, q)) return false;
    const QSize a = host_.AreaSize();
    if (q.x() < 0 || q.y() < 0 || q.x() >= a.width() || q.y() >= a.height()) return false;
    pixel = q;
    return true;
}

void PointerHandlers::DrawMark(Mark& m, std::vector<OverlayFigure> figures) {
    EraseMark(m);
    m.Figures = std::move(figures);
    m.Serial = host_.PictureSerial();
    m.Shown = !m.Figures.empty();
    if (m.Shown) host_.DrawInverted(m.Figures);
}

void PointerHandlers::EraseMark(Mark& m) {
    // A mark of an earlier picture went with it.
    if (m.Shown && m.Serial == host_.PictureSerial()) host_.DrawInverted(m.Figures);
    m.Shown = false;
    m.Figures.clear();
}

void PointerHandlers::DropHover() {
    EraseMark(hover_);
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.HoverMarkShown = 0;
    m.PickedItem = 0;
}

void PointerHandlers::PokazDymek1(QPoint at) {
    const PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const int lines = std::clamp<int>(m.TipLineCount, 0, 6);
    const QRect frame = nb_.Get<OverlayLabels>().ShowValueLabels(host_.AreaToWindow(at), lines);
    if (frame.isValid()) host_.MoveCursor(host_.WindowToGlobal({frame.left() + 10, frame.bottom() + 1 - 20}));
}

void PointerHandlers::ZamknijDymek1() {
    nb_.Get<OverlayLabels>().HideValueLabels();
    tip_ = ValueTipTexts();
}

void PointerHandlers::PrepareTip(const ValueTipTexts& t) {
    if (!t.Prepared) return;
    if (t.Title) {
        tip_.Title = t.Title;
        nb_.Get<OverlayLabels>().SetValueLabelsTitle(*t.Title);
    }
    tip_.Prepared = true;
    tip_.Lines = t.Lines;
    tip_.LineCount = t.LineCount;
    for (int k = 0; k < t.LineCount && k < 6; ++k)
        nb_.Get<OverlayLabels>().SetValueLabelsLine(k + 1, t.Lines[size_t(k)]);
    nb_.Get<PointerState>().Mouse.TipLineCount = uint8_t(t.LineCount);
}

// --- the press ------------------------------------------------------------------

void PointerHandlers::PaintBox1MouseDown(const PointerEvent& e) {
    if (host_.AreaLocked()) return;
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    if (nb_.Get<StatusControls>().IdleHintRunning() && store_.Header.N >= 1)
        nb_.Get<StatusControls>().StopIdleHint();
    const int NE = store_.Counters.NE;
    if (e.Pressed == PointerEvent::Right) {
        // The context menu opens on what is under the cursor, never on a
        // text annotation picked by an earlier move.
        if (m.PickedItem < -NE) m.PickedItem = 0;
        return;
    }
    if (e.Pressed != PointerEvent::Left && e.Pressed != PointerEvent::Middle) return;
    m.ButtonDown = 1;
    m.PressPoint = m.LastPoint = e.At;
    m.PressPoint3D = m.CursorPoint3D;
    const uint8_t mode = store_.MouseMode;
    if (mode == Move || mode == Rotate) nb_.Get<ResultCharts>().Czysc_PowtorzWykres();

    if (nb_.Get<QuickSupportControls>().Support2DVisible() && m.PickedItem > 0 && !MeshDomain() &&
        IsObject(m.PickedItem)) {
        const int kind = ObjectKind(m.PickedItem);
        if (e.Shift && IsObject(m.ContextItem) && kind == ObjectKind(m.ContextItem)) {
            store_.Obj(m.PickedItem).Selected = 1;
            m.ContextItem = m.PickedItem;
        } else {
            host_.SetObjectTypeIndex(kind);
        }
    }
    const bool viewModes = mode == Zoom || mode == Select || mode == Force || mode == Disp;
    if (viewModes && (e.MiddleHeld || e.Pressed == PointerEvent::Middle || e.Alt))
        nb_.Get<ResultCharts>().Czysc_PowtorzWykres();
    if (mode == Obrot && m.PickedItem == 0) host_.UstawTryb(Select);

    if (mode == Wykres) {
        // The section line starts at the picked node (displaced) or element
        // centre, else at the pressed pixel.
        if (m.PickedItem != 0 && m.AnchorItem != 0 && m.PickedItem == m.AnchorItem) DropHover();
        TPoint3D start;
        bool snapped = false;
        if (IsNode(m.PickedItem)) {
            start = NodePosition(store_, m.PickedItem);
            snapped = true;
        } else if (m.PickedItem < 0 && IsElement(-m.PickedItem)) {
            start = store_.Mesh(-m.PickedItem).DrawnCentre;
            snapped = true;
        }
        QPoint pixel;
        if (snapped && view_.XYZ(start, pixel)) {
            m.PressPoint = m.LastPoint = pixel;
            m.PressPoint3D = start;
        }
        if (snapped) DropHover();
    }
}

} // namespace kelta
