// The move handler's first half: the model point under the cursor, the grid
// snap of 2D models, the coordinate read-out, and the drags of the modes
// (the section line with its snap to nodes and element centres, pan,
// rotation, the rubber box).

#include <cmath>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "editor/pointer.h"
#include "entry/snap_grid.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr QRgb Maroon = 0xFF800000u;
// Above this many elements a pan or rotation step of the mesh view draws the
// model scene only.
constexpr int FluidDragElements = 10000;


OverlayFigure Segment(QPoint a, QPoint b, QRgb pen) {
    OverlayFigure f;
    f.Points = {a, b};
    f.Pen = pen;
    f.Width = 1;
    return f;
}

} // namespace

void PointerHandlers::PaintBox1MouseMove(const PointerEvent& e) {
    if (host_.AreaLocked()) return;
    host_.SetWheelTarget(1);
    if (nb_.Get<ResultPaletteWindows>().Form14Expanded()) nb_.Get<ResultPaletteWindows>().Form14Zwin();
    if (nb_.Get<ResultPaletteWindows>().Form15Expanded()) nb_.Get<ResultPaletteWindows>().Form15Zwin();
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    view_.WSPzEkranunaRzeczywiste(e.At.x(), e.At.y(), m.CursorPoint3D);
    SnapToGrid();
    if (m.PickedItem == 0) {
        const int d = std::clamp(store_.Options.DigitsPrecision, 1, 8);
        host_.SetPanelText(1, QStringLiteral(" X=") + FixedText(m.CursorPoint3D.X, d));
        host_.SetPanelText(2, QStringLiteral(" Y=") + FixedText(m.CursorPoint3D.Y, d));
        host_.SetPanelText(3, QStringLiteral(" Z=") + FixedText(m.CursorPoint3D.Z, d));
    }
    if (m.ButtonDown)
        Drag(e);
    else
        Hover(e);
}

void PointerHandlers::SnapToGrid() {
    if (store_.Units.Model3D != 0 || !nb_.Get<DrawingAreaPicks>().SnapToGrid() || !store_.Settings.ModelView)
        return;
    // A step that is not a number above 0 leaves the point as it is.
    const std::optional<double> sx = SnapStep(nb_.Get<DrawingAreaPicks>().GridStepX()),
                                sy = SnapStep(nb_.Get<DrawingAreaPicks>().GridStepY());
    if (!sx || !sy) return;
    TPoint3D& c = nb_.Get<PointerState>().Mouse.CursorPoint3D;
    const TPoint3D snapped = kelta::SnapToGrid(c, *sx, *sy);
    QPoint pixel;
    // The distance includes the depth of the view plane: the cursor jumps
    // only when that plane lies off the model plane.
    if (OdlRec(snapped, c) > 0.5 * std::sqrt(*sx * *sx + *sy * *sy) && view_.XYZ(snapped, pixel))
        host_.MoveCursor(host_.WindowToGlobal(host_.AreaToWindow(pixel)));
    c = snapped;
}

void PointerHandlers::Drag(const PointerEvent& e) {
    switch (store_.MouseMode) {
    case Wykres:
        SectionLineStep(e);
        break;
    case Move:
        PanStep(e);
        break;
    case Rotate:
        if (e.MiddleHeld)
            PanStep(e);
        else
            RotationStep(e);
        break;
    case Zoom:
    case Select:
    case DodajPP:
    case DodajLL:
    case DodajSS:
    case DodajBB:
    case Force:
    case Disp:
    case Kopiuj_z:
        if (e.MiddleHeld)
            PanStep(e);
        else if (e.Alt)
            RotationStep(e);
        else
            RubberBoxStep(e);
        break;
    case Po_schematach:
        nb_.Get<PointerState>().Mouse.LastPoint = e.At;
        break;
    default: // Obrot, PokazOdl, PokazVol, PokazDispl: no drag
        break;
    }
}

void PointerHandlers::SectionLineStep(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    EraseMark(snap_);
    if (m.PickedItem != 0) {
        // A node or element snapped to by the last step loses its circle
        // (above); a label picked before the press keeps the hover state.
        if (IsNode(m.PickedItem) || (m.PickedItem < 0 && IsElement(-m.PickedItem))) m.HoverMarkShown = 0;
    }
    m.PickedItem = 0;
    // The first visible node within reach, then the first element centre.
    int found = 0;
    QPoint target;
    TPoint3D at;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    auto closest = [&](HoverIndex::Layer layer, auto accept) {
        int best = 0;
        index_.Near(layer, e.At, 4, [&](int32_t n, QPoint p) {
            const int dx = p.x() - e.At.x(), dy = p.y() - e.At.y();
            if (dx * dx + dy * dy > 20 || (best != 0 && n >= best)) return;
            if (accept(n)) best = n;
        });
        return best;
    };
    index_.SetPicture(store_, view_, Points, host_.PictureSerial());
    const int lastNode = store_.Counters.NN - store_.Counters.UnusedNodeCount;
    found = closest(HoverIndex::Nodes, [&](int n) {
        return n <= lastNode && IsNode(n) && InAny(store_.Mesh(n).NodeGroups, visible) &&
               PixelOf(NodePosition(store_, n), target);
    });
    if (found) {
        PixelOf(NodePosition(store_, found), target);
        at = store_.Mesh(found).Coordinates;
    } else {
        const int el = closest(HoverIndex::Elements, [&](int n) {
            return IsElement(n) && InAny(store_.Mesh(n).ElementGroups, visible) &&
                   PixelOf(store_.Mesh(n).DrawnCentre, target);
        });
        if (el) {
            found = -el;
            PixelOf(store_.Mesh(el).DrawnCentre, target);
            at = store_.Mesh(el).DrawnCentre;
        }
    }
    if (found) {
        m.PickedItem = found;
        m.HoverMarkShown = 0;
        m.CursorPoint3D = at;
        m.LastPoint = target;
        DrawMark(snap_, {MarkCircle(target, Maroon, 2)});
    }
    DrawMark(rubber_, {Segment(m.PressPoint, m.LastPoint, Maroon)});
}

void PointerHandlers::PanStep(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    m.DragPoint3D = m.CursorPoint3D;
    store_.Header.PanX += m.LastPoint.x() - m.PressPoint.x();
    store_.Header.PanY += m.LastPoint.y() - m.PressPoint.y();
    RedrawAfterDrag();
    m.PressPoint = m.LastPoint;
}

void PointerHandlers::RotationStep(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    m.DragPoint3D = m.CursorPoint3D;
    view_.MatrixRotateWokolOsi(false, true, false, 0.5f * float(m.LastPoint.x() - m.PressPoint.x()));
    view_.MatrixRotateWokolOsi(true, false, false, 0.5f * float(m.LastPoint.y() - m.PressPoint.y()));
    nb_.Get<ModelViewControls>().ShowViewAngles(view_.AngleLabel(1), view_.AngleLabel(2),
                                                view_.AngleLabel(3));
    // While only the model scene is drawn the element centres are not seen;
    // the release recomputes them once.
    if (store_.Settings.MeshView && store_.Counters.NE > FluidDragElements)
        centresDeferred_ = true;
    else
        SrodkiElementow(store_, nb_, store_.Options.ElementDisplacements);
    SrodkiObjektow(store_, nb_);
    RedrawAfterDrag();
    m.PressPoint = m.LastPoint;
}

void PointerHandlers::RedrawAfterDrag() {
    if (store_.Settings.MeshView && store_.Counters.NE > FluidDragElements)
        host_.RepaintModelScene();
    else
        host_.Repaint();
}

void PointerHandlers::RubberBoxStep(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    OverlayFigure box;
    box.Shape = OverlayFigure::Polygon;
    const QPoint a = m.PressPoint, b = m.LastPoint;
    box.Points = {a, {b.x(), a.y()}, b, {a.x(), b.y()}};
    box.Pen = Maroon;
    box.Width = 1;
    // The box is filled with the background brush; in not-xor a white brush
    // leaves every pixel as it is, so it is painted only for other colours.
    box.Brush = host_.Background();
    box.Filled = (box.Brush & 0xFFFFFFu) != 0xFFFFFFu;
    DrawMark(rubber_, {box});
}

} // namespace kelta
