// The move handler's second half, with no button held: the search for the
// item under the pointer (text annotations, result-point labels, mesh nodes
// and elements, or model objects), its highlight or marker and its read-out
// in the side panel, the distance tip of the distance mode, and what happens
// when the pointer leaves an item.

#include <algorithm>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "editor/pointer.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "view/model_drawing.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

// The points of line objects for the highlights: arcs subdivided.
class LineSource : public ModelDrawingHost {
  public:
    explicit LineSource(ModelStore& s) : s_(s) {}
    int LinePoints(int num, TPoint3R& pts) override {
        if (!s_.HasObjectRecord(num)) return 0;
        int n = 0;
        Punkty_Wielolinia(s_, num, n, false, pts);
        return n;
    }

  private:
    ModelStore& s_;
};

int SquaredDistance(QPoint a, QPoint b) {
    const int dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// A point-like item is hit when the rounded distance is below 5 pixels: at
// most 20 squared pixels. A result-point label when the rounded squared
// distance is below 25.
constexpr int PointReach2 = 20;
constexpr int LabelReach2 = 24;

bool AddingMode(uint8_t mode) {
    return mode == DodajPP || mode == DodajLL || mode == DodajSS || mode == DodajBB;
}

// "$" and a digit 1..6 start a text with a symbol letter.
QString WithSymbol(const QString& text) {
    static const char16_t letters[6] = {u'σ', u'τ', u'ε', u'γ', u'δ', u'φ'};
    if (text.size() >= 2 && text[0] == u'$' && text[1] >= u'1' && text[1] <= u'6')
        return QString(QChar(letters[text[1].unicode() - u'1'])) + text.mid(3);
    return text;
}

} // namespace

bool PointerHandlers::MeshDomain() const {
    const ModelSettings& st = store_.Settings;
    return (st.MeshView && !st.ModelView) || (store_.ResultsLoaded && store_.Counters.ElementComponent != 0);
}

bool PointerHandlers::Visible(int item) const {
    const SetofByte& visible = store_.Settings.VisibleGroups;
    if (MeshDomain()) {
        const int NN = store_.Counters.NN;
        if (IsNode(item)) return InAny(store_.Mesh(item).NodeGroups, visible);
        if (item > NN) {
            const int k = item - NN;
            return Points && k <= Points->Count() && InAny(Points->Record(k).Groups, visible);
        }
        if (item < 0 && IsElement(-item)) return InAny(store_.Mesh(-item).ElementGroups, visible);
        return false;
    }
    return IsObject(item) && InAny(std::as_const(store_).Obj(item).Groups, visible);
}

// --- the searches -----------------------------------------------------------

int PointerHandlers::HoverSearch(QPoint at, bool ctrl) {
    if (ctrl) return 0;
    index_.SetPicture(store_, view_, Points, host_.PictureSerial());
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const uint8_t mode = store_.MouseMode;
    const bool distance = mode == PokazOdl;
    if (MeshDomain()) {
        const int NN = store_.Counters.NN;
        const bool nodeMode = !Results || Results->NodeMode;
        int found = 0;
        // While a section line is drawn the labels are not picked: a label
        // over a node would float its window under the pointer, and the
        // press meant to start the line on the node would drag the label.
        if (!nb_.Get<OverlayLabels>().FloatingLabelVisible() && mode != PokazOdl && mode != Po_schematach &&
            mode != Wykres && store_.Counters.ElementComponent != 0 && !nodeMode) {
            if (const int k = FindLabel(at)) found = NN + k;
        }
        if (!found) found = FindAnnotation(at, true);
        if (!found && !nb_.Get<OverlayLabels>().FloatingLabelVisible()) {
            found = FindNode(at);
            if (found && distance) m.ContextItem = found;
        }
        if (!found && !nb_.Get<OverlayLabels>().FloatingLabelVisible()) {
            if (const int e = FindElement(at)) {
                found = -e;
                if (distance) m.ContextItem = found;
            }
        }
        return found;
    }
    int found = FindAnnotation(at, false);
    if (!found && !nb_.Get<OverlayLabels>().FloatingLabelVisible()) {
        found = FindObject(at);
        if (found && distance) m.ContextItem = found;
    }
    return found;
}

int PointerHandlers::FindAnnotation(QPoint at, bool symbols) {
    const int NE = store_.Counters.NE;
    bool hidden = false;
    for (size_t k = 0; k < store_.Annotations.size(); ++k) {
        const ViewAnnotation& a = store_.Annotations[k];
        const QSize box = host_.TextExtent(a.Text);
        const bool hit = a.LabelX < at.x() && at.x() < a.LabelX + box.width() && a.LabelY < at.y() &&
                         at.y() < a.LabelY + box.height();
        if (!hit) {
            if (!hidden) nb_.Get<OverlayLabels>().HideFloatingLabel();
            hidden = true;
            continue;
        }
        OverlayLabels::FloatingLabel label;
        label.Text = symbols ? WithSymbol(a.Text) : a.Text;
        label.FontHeight = a.FontHeight;
        label.TopLeft = host_.AreaToWindow({a.LabelX + 5, a.LabelY});
        nb_.Get<OverlayLabels>().ShowFloatingLabel(label);
        return -NE - int(k + 1);
    }
    return 0;
}

int PointerHandlers::FindLabel(QPoint at) {
    if (!Points) return 0;
    const int NN = store_.Counters.NN;
    const int picked = nb_.Get<PointerState>().Mouse.PickedItem;
    const QSize area = host_.AreaSize();
    const SetofByte& visible = store_.Settings.VisibleGroups;
    int best = 0;
    index_.Near(HoverIndex::Labels, at, 4, [&](int32_t k, QPoint) {
        if (best != 0 && k >= best) return;
        if (k < 1 || k > Points->Count() || NN + k == picked) return;
        const ResultPoint& r = Points->Record(k);
        const QPoint p(r.X, r.Y);
        if (p.x() < 0 || p.y() < 0 || p.x() >= area.width() || p.y() >= area.height()) return;
        if (SquaredDistance(p, at) <= LabelReach2 && InAny(r.Groups, visible)) best = k;
    });
    return best;
}

int PointerHandlers::FindNode(QPoint at) {
    const int last = store_.Counters.NN - store_.Counters.UnusedNodeCount;
    const QImage& bitmap = host_.Bitmap();
    const QRgb background = host_.Background() & 0xFFFFFFu;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    int best = 0;
    index_.Near(HoverIndex::Nodes, at, 4, [&](int32_t n, QPoint) {
        if ((best != 0 && n >= best) || n > last || !IsNode(n)) return;
        QPoint p;
        if (!PixelOf(NodePosition(store_, n), p) || SquaredDistance(p, at) > PointReach2) return;
        if (!InAny(store_.Mesh(n).NodeGroups, visible) || !bitmap.valid(p)) return;
        // A node counts only where the picture shows something.
        if ((bitmap.pixel(p) & 0xFFFFFFu) != background) best = n;
    });
    return best;
}

int PointerHandlers::FindElement(QPoint at) {
    const QImage& bitmap = host_.Bitmap();
    const QRgb background = host_.Background() & 0xFFFFFFu;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    int best = 0;
    index_.Near(HoverIndex::Elements, at, 4, [&](int32_t e, QPoint) {
        if ((best != 0 && e >= best) || !IsElement(e)) return;
        const MeshRecord& el = store_.Mesh(e);
        QPoint p;
        if (!PixelOf(el.DrawnCentre, p) || SquaredDistance(p, at) > PointReach2) return;
        if (!InAny(el.ElementGroups, visible)) return;
        // Springs, boundary, friction and contact elements count only where
        // the picture shows something.
        if (el.Type >= 18 && el.Type <= 21 &&
            (!bitmap.valid(p) || (bitmap.pixel(p) & 0xFFFFFFu) == background))
            return;
        best = e;
    });
    return best ? best : FindElementBody(at);
}

int PointerHandlers::FindElementBody(QPoint at) {
    // An element is also found along its drawn bar, inside its outline or
    // over its solid, not only at its small centre mark, once no centre lies
    // under the pointer: the first element in number order.
    const QSize area = host_.AreaSize();
    if (at.x() < 0 || at.y() < 0 || at.x() >= area.width() || at.y() >= area.height()) return 0;
    const QImage& bitmap = host_.Bitmap();
    const QRgb background = host_.Background() & 0xFFFFFFu;
    const bool drawnHere = bitmap.valid(at) && (bitmap.pixel(at) & 0xFFFFFFu) != background;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    std::vector<QPoint> corners;
    int best = 0;
    index_.Bodies(at, [&](int32_t e) {
        if ((best != 0 && e >= best) || !IsElement(e)) return;
        const MeshRecord& el = store_.Mesh(e);
        if (!InAny(el.ElementGroups, visible) || (el.Type >= 18 && el.Type <= 21 && !drawnHere)) return;
        // Corners beyond the area still bound the part of the body on show.
        if (ElementCornerPixels(store_, view_, el, corners) &&
            ElementBodyHit(ElementType(el.Type).Family, corners, at, PointReach2))
            best = e;
    });
    return best;
}

int PointerHandlers::FindObject(QPoint at) {
    const SetofByte& visible = store_.Settings.VisibleGroups;
    int first = 0, firstPoint = 0, lastOther = 0;
    index_.Near(HoverIndex::Objects, at, 4, [&](int32_t n, QPoint) {
        if (!IsObject(n)) return;
        const ModelObject& o = std::as_const(store_).Obj(n);
        if (o.Kind == KindDeleted || (o.Kind == KindLine && o.Len(2) > 1) || !InAny(o.Groups, visible))
            return;
        QPoint p;
        if (!PixelOf(o.Point, p) || SquaredDistance(p, at) > PointReach2) return;
        if (first == 0 || n < first) first = n;
        if (o.Kind == KindPoint) {
            if (firstPoint == 0 || n < firstPoint) firstPoint = n;
        } else if (n > lastOther) {
            lastOther = n;
        }
    });
    // The adding modes run the scan to its first point: a point wins over a
    // line, surface or solid whose centre lies there too.
    if (AddingMode(store_.MouseMode)) return firstPoint ? firstPoint : lastOther;
    return first ? first : FindLineBody(at);
}

int PointerHandlers::FindLineBody(QPoint at) {
    // A line is also found along its drawn body, not only at its small
    // centre mark, once no centre lies under the pointer: the first line in
    // number order within the same reach.
    const SetofByte& visible = store_.Settings.VisibleGroups;
    const QSize area = host_.AreaSize();
    if (at.x() < 0 || at.y() < 0 || at.x() >= area.width() || at.y() >= area.height()) return 0;
    const double ax = at.x(), ay = at.y();
    auto near = [&](QPoint a, QPoint b) {
        const double dx = b.x() - a.x(), dy = b.y() - a.y(), l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((ax - a.x()) * dx + (ay - a.y()) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x() + t * dx - ax, ey = a.y() + t * dy - ay;
        return ex * ex + ey * ey <= PointReach2;
    };
    for (int n = 1; n <= store_.Header.N && store_.HasObjectRecord(n); ++n) {
        const ModelObject& o = std::as_const(store_).Obj(n);
        if (o.Kind != KindLine || o.Len(2) > 1 || !InAny(o.Groups, visible)) continue;
        QPoint prev, p;
        if (o.Len(1) == 2) { // a straight line: its two end points
            const int a = o.Ref(1, 1), b = o.Ref(1, 2);
            if (!IsObject(a) || !IsObject(b) || !PixelOf(std::as_const(store_).Obj(a).Point, prev) ||
                !PixelOf(std::as_const(store_).Obj(b).Point, p))
                continue;
            if (near(prev, p)) return n;
            continue;
        }
        TPoint3R pts;
        int count = 0;
        Punkty_Wielolinia(store_, n, count, false, pts);
        for (int k = 1; k <= count; ++k) {
            if (!PixelOf(Pnts3D_Get(pts, k), p)) break;
            if (k > 1 && near(prev, p)) return n;
            prev = p;
        }
    }
    return 0;
}

// --- hover, read-outs and leaving ----------------------------------------------

// A picked node, result label or element has its read-out on the side panel
// (an annotation picked has none).
bool PointerHandlers::ReadOutOnPanel(int item) const {
    return item > 0 || (item < 0 && item >= -store_.Counters.NE);
}

void PointerHandlers::Hover(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    // A new picture took the marks of the last one with it: the item under
    // the pointer is read out and marked afresh. The repaint of a results
    // picture lowers HoverMarkShown itself, so the item picked is what tells
    // that a read-out of an earlier picture is on the panel.
    if ((m.HoverMarkShown || ReadOutOnPanel(m.PickedItem)) && hover_.Serial != host_.PictureSerial()) {
        hover_.Shown = false;
        hover_.Figures.clear();
        m.HoverMarkShown = 0;
        m.PickedItem = 0;
    }
    const int found = HoverSearch(e.At, e.Ctrl);
    if (MeshDomain())
        MeshHover(found);
    else
        ObjectHover(found);
}

void PointerHandlers::ShowPanel(const PanelTexts& texts) {
    for (int n = 1; n <= 30; ++n)
        if (texts.Has(n)) host_.SetPanelText(n, texts.At(n));
}

void PointerHandlers::EmptyPanel() {
    for (int n : ReadoutLabels)
        host_.SetPanelText(n, QString());
}

void PointerHandlers::ObjectHover(int found) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    if (found <= 0) {
        LeaveObjects(found);
        return;
    }
    // Moving from one object straight onto another replaces the highlight in
    // the same move.
    if (found != m.PickedItem && m.HoverMarkShown) DropHover();
    if (!m.HoverMarkShown && m.PickedItem != found && Visible(found)) ObjectReadoutAt(found);
}

void PointerHandlers::ObjectReadoutAt(int n) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const ReadoutSettings s = Settings();
    ShowPanel(ObjectReadout(store_, n, s).Panel);
    LineSource lines(store_);
    const OverlayContext c{view_, store_.Appearance.Colours, &lines};
    DrawMark(hover_, ObjectHoverFigures(c, n));
    host_.ShowPreview(DrawObjectPreview(store_, view_, n, true, host_.PreviewSize()));
    const int anchor = m.AnchorItem;
    if (store_.MouseMode == PokazOdl && store_.Header.PickFieldIndexLine == 1 && IsObject(anchor) &&
        anchor != n) {
        PrepareTip(
            DistanceTip(std::as_const(store_).Obj(n).Point - std::as_const(store_).Obj(anchor).Point, s));
        QPoint p;
        if (PixelOf(std::as_const(store_).Obj(n).Point, p)) PokazDymek1(p);
    }
    m.PickedItem = n;
    m.HoverMarkShown = 1;
}

void PointerHandlers::LeaveObjects(int found) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const uint8_t mode = store_.MouseMode;
    if (mode == PokazOdl || mode == PokazVol) ZamknijDymek1();
    // The highlight goes and the panel empties; a text annotation under the
    // pointer becomes the picked item (its label floats over it).
    if (m.PickedItem != 0 || m.HoverMarkShown || hover_.Shown) {
        const bool shown = m.HoverMarkShown || hover_.Shown;
        DropHover();
        if (shown) EmptyPanel();
    }
    if (found < 0) m.PickedItem = found;
}

void PointerHandlers::MeshHover(int found) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const int NE = store_.Counters.NE;
    if (found > 0) {
        // In the distance mode after the first pick every new item is read out.
        if (store_.MouseMode == PokazOdl && store_.Header.PickFieldIndexLine == 1 && found != m.PickedItem) {
            EraseMark(hover_);
            m.HoverMarkShown = 0;
        }
        if (!m.HoverMarkShown && m.PickedItem != found && Visible(found)) {
            if (found > store_.Counters.NN)
                LabelReadoutAt(found);
            else
                NodeReadoutAt(found);
        }
    } else if (found < 0 && found >= -NE) {
        const int e = -found;
        if (!m.HoverMarkShown && m.PickedItem != found && Visible(found)) ElementReadoutAt(e);
    } else if (found < -NE) {
        if (m.PickedItem != found) DropHover();
        m.PickedItem = found;
    } else {
        LeaveMesh();
    }
}

void PointerHandlers::NodeReadoutAt(int n) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const ReadoutSettings s = Settings();
    ShowPanel(NodeReadout(store_, n, store_.Counters.ResultFamily, s).Panel);
    const bool nodeComponent = store_.Counters.NodeComponent != 0;
    const TPoint3D dh = nodeComponent ? NodeTranslation(store_, n) : TPoint3D();
    const int a = m.AnchorItem;
    if (store_.MouseMode == PokazOdl && store_.Header.PickFieldIndexLine == 1 && a != n &&
        (IsNode(a) || (a < 0 && IsElement(-a)))) {
        TPoint3D anchor;
        if (IsNode(a))
            anchor = store_.Mesh(a).Coordinates + (nodeComponent ? NodeTranslation(store_, a) : TPoint3D());
        else
            anchor =
                store_.Mesh(-a).Centre +
                (nodeComponent ? ElementMeanTranslation(store_, -a, s.ElementDisplacements) : TPoint3D());
        const TPoint3D here = store_.Mesh(n).Coordinates + dh;
        PrepareTip(DistanceTip(anchor - here, s));
        QPoint p;
        if (PixelOf(store_.Mesh(n).Coordinates + dh * store_.Counters.DeformationScale, p)) PokazDymek1(p);
    }
    MarkNode(n);
}

void PointerHandlers::MarkNode(int n) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    QPoint p;
    std::vector<OverlayFigure> marker;
    if (PixelOf(NodePosition(store_, n), p)) marker.push_back(MarkCircle(p));
    DrawMark(hover_, std::move(marker));
    m.PickedItem = n;
    m.HoverMarkShown = 1;
}

void PointerHandlers::LabelReadoutAt(int found) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const int k = found - store_.Counters.NN;
    if (!Points || k < 1 || k > Points->Count()) return;
    const ResultPoint& r = Points->Record(k);
    OverlayLabels::FloatingLabel label;
    label.Text = ResultLabelText(r.Value, store_.Counters.ElementComponent, Settings());
    label.SetColours = true;
    label.WindowColour = store_.Appearance.Colours[ColourSlot::Panel];
    label.FontColour = PlatformToRgb(store_.Appearance.LabelFont().Colour);
    label.TopLeft = host_.AreaToWindow({r.X, r.Y});
    const QRect frame = nb_.Get<OverlayLabels>().ShowFloatingLabel(label);
    if (frame.isValid()) host_.MoveCursor(host_.WindowToGlobal(frame.topLeft() + QPoint(10, 10)));
    DrawMark(hover_, {MarkCircle({r.X, r.Y})});
    m.PickedItem = found;
    m.HoverMarkShown = 1;
}

void PointerHandlers::ElementReadoutAt(int e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const ReadoutSettings s = Settings();
    const Readout r = ElementReadout(store_, e, s);
    ShowPanel(r.Panel);
    host_.ShowPreview(DrawObjectPreview(store_, view_, e, false, host_.PreviewSize()));
    PrepareTip(r.Tip);
    MarkElement(e, s);
    const MeshRecord& el = store_.Mesh(e);
    const int a = m.AnchorItem;
    if (store_.MouseMode == PokazOdl && store_.Header.PickFieldIndexLine == 1 &&
        (IsNode(a) || (a < 0 && IsElement(-a)))) {
        const bool nodeComponent = store_.Counters.NodeComponent != 0;
        TPoint3D anchor;
        if (IsNode(a))
            anchor = store_.Mesh(a).Coordinates + (nodeComponent ? NodeTranslation(store_, a) : TPoint3D());
        else
            anchor = store_.Mesh(-a).Centre +
                     (nodeComponent ? ElementMeanTranslation(store_, -a, s.ElementDisplacements) : TPoint3D());
        const TPoint3D here =
            el.Centre + (nodeComponent ? ElementMeanTranslation(store_, e, s.ElementDisplacements) : TPoint3D());
        PrepareTip(DistanceTip(here - anchor, s));
        QPoint p;
        if (PixelOf(el.DrawnCentre, p)) PokazDymek1(p);
    }
    m.HoverMarkShown = 1;
}

// The marker through the element's displaced corners, drawn inverting on the
// screen.
void PointerHandlers::MarkElement(int e, const ReadoutSettings& s) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const MeshRecord& el = store_.Mesh(e);
    std::vector<OverlayFigure> marker;
    if (IsElementType(el.Type)) {
        const ElementTypeRow& row = ElementType(el.Type);
        std::vector<QPoint> corners;
        const int n = std::min(row.Corners, MeshNodesPerElement);
        for (int i = 1; i <= n; ++i) {
            QPoint p;
            if (!PixelOf(CornerPosition(store_, el, i, s.ElementDisplacements), p)) break;
            corners.push_back(p);
        }
        if (int(corners.size()) != n) corners.clear();
        QPoint centre;
        const bool hasCentre = PixelOf(el.DrawnCentre, centre);
        if (!corners.empty() || hasCentre)
            marker = ElementMarkFigures(row.Family, corners, hasCentre ? &centre : nullptr);
        if (corners.empty() && row.Family >= 2 && row.Family <= 4 && hasCentre) marker = {MarkCircle(centre)};
    }
    DrawMark(hover_, std::move(marker));
    m.PickedItem = -e;
    m.HoverMarkShown = 1;
}

void PointerHandlers::ReadoutAgain() {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    // The model's objects read out what does not change with the picture.
    // The results repaint lowers HoverMarkShown before this runs; the item
    // still picked is the one whose read-out the panel shows.
    if ((!m.HoverMarkShown && !ReadOutOnPanel(m.PickedItem)) || hover_.Serial == host_.PictureSerial() ||
        !MeshDomain())
        return;
    // The read-out and its mark belong to the last picture, which may have
    // held other values (another scheme, set or family): the hovered node or
    // element is read again from the values now held and marked on the new
    // picture; anything else is dropped with its read-out.
    const int item = m.PickedItem;
    hover_.Shown = false;
    hover_.Figures.clear();
    m.HoverMarkShown = 0;
    m.PickedItem = 0;
    const ReadoutSettings s = Settings();
    if (IsNode(item) && Visible(item)) {
        ShowPanel(NodeReadout(store_, item, store_.Counters.ResultFamily, s).Panel);
        MarkNode(item);
    } else if (item < 0 && IsElement(-item) && Visible(item)) {
        ShowPanel(ElementReadout(store_, -item, s).Panel);
        MarkElement(-item, s);
    } else {
        if (item > store_.Counters.NN) nb_.Get<OverlayLabels>().HideFloatingLabel();
        EmptyPanel();
    }
}

void PointerHandlers::LeaveMesh() {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const uint8_t mode = store_.MouseMode;
    if ((mode == PokazOdl || mode == PokazVol || mode == Disp) &&
        nb_.Get<OverlayLabels>().ValueLabelsTag() == 1)
        ZamknijDymek1();
    const int NN = store_.Counters.NN;
    const bool nodeMode = !Results || Results->NodeMode;
    if (m.PickedItem > NN && m.HoverMarkShown && store_.Counters.ElementComponent != 0 && !nodeMode)
        nb_.Get<OverlayLabels>().HideFloatingLabel();
    DropHover();
    EmptyPanel();
    ZamknijDymek1();
}

} // namespace kelta
