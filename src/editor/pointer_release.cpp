// The release: a press and a drag become an action by mode. Picks fill the
// fields of the open entry window, a dragged box zooms or selects, a click
// selects, starts a distance or takes the copy window's rotation point, and
// the section line, the scheme chart and the copy of attributes are handed
// over to their commands.

#include <cmath>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/element_types.h"
#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "editor/pointer.h"
#include "view/view_state.h"

namespace kelta {

namespace {

using PickWindow = DrawingAreaPicks::PickWindow;

// The pen of the pick markers: the system's background colour, width 3.
constexpr QRgb PickPen = 0xFF000000u;
// Beyond this scale (pixels per model unit) the zoom box zooms no further.
constexpr float MaxScale = 100000;

} // namespace

// These are the conditions under which the move handler snaps the cursor point, except that the
// grid steps are not looked at here. The click handlers use the result to decide whether a pick
// also adds the point or line at once.
bool PointerHandlers::Snapped2D() const {
    return store_.Units.Model3D == 0 && nb_.Get<DrawingAreaPicks>().SnapToGrid() && store_.Settings.ModelView;
}

// The square reaches 3 pixels to each side: a click at (100, 50) gives corners (97, 47) and (103,
// 53). It goes straight to DrawInverted and not through DrawMark, so the EraseMark calls of the
// release do not touch it.
void PointerHandlers::PickMarker(QPoint at) {
    OverlayFigure f;
    f.Shape = OverlayFigure::Polygon;
    f.Points = {{at.x() - 3, at.y() - 3}, {at.x() + 3, at.y() - 3}, {at.x() + 3, at.y() + 3}, {at.x() - 3, at.y() + 3}};
    f.Pen = PickPen;
    f.Width = 3;
    // The marks of the picks stay until the next picture.
    host_.DrawInverted(std::vector<OverlayFigure>{f});
}

void PointerHandlers::DrawPickedLine(int line) {
    if (!IsObject(line)) return;
    TPoint3R pts;
    int n = 0;
    Punkty_Wielolinia(store_, line, n, false, pts);
    OverlayFigure f;
    f.Pen = PickPen;
    f.Width = 3;
    // Points are numbered from 1. One point that cannot be projected drops the whole figure,
    // because nothing is drawn until the loop has ended.
    for (int k = 1; k <= n; ++k) {
        QPoint p;
        if (!view_.XYZ(Pnts3D_Get(pts, k), p)) return;
        f.Points.push_back(p);
    }
    if (f.Points.size() >= 2) host_.DrawInverted(std::vector<OverlayFigure>{f});
}

// Enlarges the picture so that the box from the press to the release fills the drawing area.
// Callers that repaint themselves pass false for repaint, which avoids drawing the picture twice.
void PointerHandlers::ZoomBox(const PointerEvent& e, bool repaint) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    m.DragPoint3D = m.CursorPoint3D;
    const QSize area = host_.AreaSize();
    const int W = std::max(area.width(), 1), H = std::max(area.height(), 1);
    const QPoint P = m.PressPoint, L = m.LastPoint;
    // s is the share of the area the box takes, from the side that fills more of it, so the whole
    // box stays visible. A 200 by 100 box in an 800 by 600 area gives max(0.25, 0.167) = 0.25, a
    // fourfold zoom. A box of no size gives 0 and changes nothing.
    float s = std::max(float(std::abs(P.x() - L.x())) / float(W), float(std::abs(P.y() - L.y())) / float(H));
    ModelHeader& h = store_.Header;
    if (s > 0) {
        // At the limit s itself is recomputed, not just the scale, because the pan below divides
        // by the same s. With a scale of 50000 and s = 0.25 the result would be 200000, so s
        // becomes 0.5.
        if (h.Scale / s > MaxScale) s = h.Scale / MaxScale;
        h.Scale = h.Scale / s;
        if (store_.Settings.MeshView) store_.Counters.DiagramZoom = s;
        // The box centre is first moved to the middle of the area in old pixels, then the offset
        // grows with the scale. With PanX 0, the middle at 400 and a box from 100 to 300, this is
        // (0 + 400 - 200) / 0.25 = 800.
        h.PanX = int32_t(num::Round(double(h.PanX + view_.MiddleX() - (P.x() + L.x()) / 2) / s));
        h.PanY = int32_t(num::Round(double(h.PanY + H / 2 - (P.y() + L.y()) / 2) / s));
    }
    if (repaint) host_.Repaint();
}

// Works in two passes over the mode: the first handles the picks and the markers, the second the
// drags, selections and hooks. PickedItem carries the item under the cursor through both; a branch
// that has used it up sets it to 0, which also prevents the highlight at the end.
void PointerHandlers::PaintBox1MouseUp(const PointerEvent& e) {
    if (host_.AreaLocked() || e.Pressed == PointerEvent::Right) return;
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.ButtonDown = 0;
    // RotationStep puts off the element centres on large meshes. They are brought up to date
    // before anything below repaints or selects, since the rubber band tests elements by their
    // centres.
    if (centresDeferred_) {
        centresDeferred_ = false;
        SrodkiElementow(store_, nb_, store_.Options.ElementDisplacements);
    }
    // The rubber box leaves the screen with the button (a section line is
    // finished below).
    const uint8_t mode = store_.MouseMode;
    if (mode != Wykres) EraseMark(rubber_);
    const int dx = std::abs(m.PressPoint.x() - m.LastPoint.x());
    const int dy = std::abs(m.PressPoint.y() - m.LastPoint.y());
    // Both sides must exceed 5 pixels, so a shaky click still counts as a pick: a 40 by 4 drag
    // picks, a 40 by 6 drag zooms.
    const bool boxed = dx > 5 && dy > 5;

    bool general = true;
    switch (mode) {
    case DodajPP:
        boxed ? ZoomBox(e, true) : ClickPoints(e);
        break;
    case DodajLL:
        boxed ? ZoomBox(e, true) : ClickLines(e);
        break;
    case DodajSS:
        boxed ? ZoomBox(e, true) : ClickSurfaces(e);
        break;
    case DodajBB:
        if (m.PickedItem > 0) boxed ? ZoomBox(e, true) : ClickSolids(e);
        break;
    case PokazOdl: {
        // The counter is the one ClickLines uses for its fields. Here 0 waits for the first item,
        // which becomes the anchor, and 1 means the next click closes the label window and starts
        // over.
        uint8_t& D = store_.Header.PickFieldIndexLine;
        if (D == 0 && m.PickedItem != 0) {
            D = 1;
            PickMarker(e.At);
            m.AnchorItem = m.PickedItem;
        } else if (D == 1) {
            D = 0;
            ZamknijDymek1();
            general = false;
        }
        break;
    }
    case Obrot:
        if (!MeshDomain() && ObjectKind(m.PickedItem) == KindPoint) {
            PickMarker(e.At);
            nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Copy, 2, QString::number(m.PickedItem));
        }
        break;
    default:
        break;
    }

    if (general) {
        // Any movement counts as a drag here, even one pixel; the branches below apply their own
        // minimum sizes.
        const bool dragged = m.PressPoint != m.LastPoint;
        switch (mode) {
        case Wykres:
            if (dragged) {
                EraseMark(rubber_);
                EraseMark(snap_);
                m.PickedItem = 0;
                // SectionLineStep may have moved CursorPoint3D onto a node or element centre, so
                // the end point handed on is the snapped one. Both marks are erased before the
                // hook runs.
                m.DragPoint3D = m.CursorPoint3D;
                if (Hooks.SectionLineFinished) Hooks.SectionLineFinished(e);
                m.PickedItem = 0;
            } else {
                m.HoverMarkShown = 0;
            }
            break;
        case Zoom:
        case Force:
        case Disp:
            m.HoverMarkShown = 0;
            if (dragged) {
                // A box too small to zoom still repaints.
                if (dx > 20 && dy > 20) ZoomBox(e, false);
                host_.Repaint();
            } else if (mode == Zoom) {
                host_.Repaint();
            }
            m.PickedItem = 0;
            break;
        case Select:
        case Kopiuj_z:
            if (dragged) {
                // RubberBandSelection takes its corner from LastPoint, so the release position has
                // to be stored first.
                m.LastPoint = e.At;
                m.DragPoint3D = m.CursorPoint3D;
                // Ctrl turns the drag into a zoom, but only when the box is more than 3 pixels in
                // both directions; a thinner one selects even with Ctrl held.
                if (e.Ctrl && std::abs(m.PressPoint.x() - e.At.x()) > 3 && std::abs(m.PressPoint.y() - e.At.y()) > 3)
                    ZoomBox(e, false);
                else
                    RubberBandSelection(e.Shift);
                m.PickedItem = 0;
                m.HoverMarkShown = 0;
                host_.Repaint();
            } else if (mode == Select) {
                SelectClick(e);
            } else if (Hooks.KopiujZClick) {
                // PickedItem is still set when the hook is called and is cleared only at the end
                // of the release.
                Hooks.KopiujZClick(e);
            }
            break;
        case Move:
        case Rotate:
            m.HoverMarkShown = 0;
            host_.Repaint();
            m.PickedItem = 0;
            break;
        case Obrot:
            // A plain click ends this mode whether or not a point was picked; a drag keeps it.
            if (!dragged) host_.UstawTryb(Select);
            break;
        default:
            break;
        }
        if (mode == Po_schematach) {
            m.LastPoint = e.At;
            m.DragPoint3D = m.CursorPoint3D;
            if (Hooks.SchemeChartRelease) Hooks.SchemeChartRelease(e);
        }
    }
    // Elements carry negative numbers and are not highlighted here. The pick modes leave their
    // item in place, so a picked object is highlighted after its number has gone into the entry
    // window.
    if (m.PickedItem > 0) host_.Podswietl(m.PickedItem);
    m.PickedItem = 0;
}

// A plain click replaces the selection and a Shift click adds to it. A click on nothing leaves the
// selection as it was and does not repaint.
void PointerHandlers::SelectClick(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.HoverMarkShown = 0;
    if (m.PickedItem != 0) {
        if (!MeshDomain() && store_.Settings.ModelView) {
            const int picked = m.PickedItem;
            const int kind = ObjectKind(picked);
            const int filter = host_.ObjectTypeIndex();
            // Filter 0 accepts every kind, and an open quick 2D window overrides the filter.
            if (kind > 0 &&
                (kind == filter || filter == 0 || nb_.Get<QuickSupportControls>().Support2DVisible())) {
                bool take = true;
                if (!e.Shift) {
                    for (int i = 1; i <= store_.Header.N && store_.HasObjectRecord(i); ++i)
                        store_.Obj(i).Selected = 0;
                } else if (IsObject(nb_.Get<QuickSupportControls>().Support2DTag())) {
                    // With Shift only objects of the kind of the quick 2D
                    // window's current object join; without a current
                    // object the click takes the object as a plain one does.
                    take = kind == ObjectKind(nb_.Get<QuickSupportControls>().Support2DTag());
                }
                if (take) {
                    store_.Obj(picked).Selected = 1;
                    // The object just taken becomes the current one, so the next Shift click is
                    // compared with its kind. The tag is set before the window's command is
                    // called.
                    nb_.Get<QuickSupportControls>().SetSupport2DTag(picked);
                    host_.PodporyPrzegubySily2D();
                }
            }
        } else if (m.PickedItem < 0 && IsElement(-m.PickedItem)) {
            if (!e.Shift)
                for (int i = 1; i <= store_.Counters.NE; ++i)
                    if (store_.HasMeshRecord(i)) store_.Mesh(i).Selected = 0;
            // The sign marks an element: a picked item of -57 selects mesh record 57.
            store_.Mesh(-m.PickedItem).Selected = 1;
        }
        host_.Repaint();
        m.HoverMarkShown = 0;
    }
    m.PickedItem = 0;
}

// Selects what lies in the box, judging each item by one point: an object's Point or an element's
// DrawnCentre. An outline that merely crosses the box does not count. Normalizing the rectangle
// lets the drag run in any direction.
void PointerHandlers::RubberBandSelection(bool shift) {
    const PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const QRect box = QRect(m.PressPoint, m.LastPoint).normalized();
    const int g = store_.Settings.RememberedGroupIndex[0];
    // A remembered group narrows the selection only when it is 1 to 255, which also keeps the cast
    // to uint8_t below from wrapping. The item must belong to a visible group in either case.
    const bool anyGroup = g <= 0 || nb_.Get<GroupWindowControls>().GroupWindowCommand() == 2 || g > 255;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    const int filter = host_.ObjectTypeIndex();
    auto inGroup = [&](const SetofByte& groups) {
        return (anyGroup || groups.Contains(uint8_t(g))) && InAny(groups, visible);
    };
    auto inBox = [&](const TPoint3D& p) {
        QPoint q;
        return PixelOf(p, q) && box.contains(q);
    };
    if (store_.Settings.ModelView) {
        const bool quick2D = nb_.Get<QuickSupportControls>().Support2DVisible();
        const int contextKind = ObjectKind(nb_.Get<PointerState>().Mouse.ContextItem);
        const int anchorKind = ObjectKind(m.AnchorItem);
        const bool copyFrom = store_.MouseMode == Kopiuj_z;
        for (int i = 1; i <= store_.Header.N && store_.HasObjectRecord(i); ++i) {
            ModelObject& o = store_.Obj(i);
            // Clearing comes before the tests, so without Shift objects outside the box or
            // filtered out lose their selection too.
            if (!shift) o.Selected = 0;
            if (o.Kind == KindDeleted || !inBox(o.Point) || !inGroup(o.Groups)) continue;
            if (!(o.Kind == filter || filter == 0 || quick2D)) continue;
            if (quick2D && o.Kind != contextKind) continue;
            // When attributes are copied, only objects of the anchor's kind may be selected.
            // Others inside the box are deselected even with Shift held.
            const bool otherKind = copyFrom && o.Kind != anchorKind;
            if (o.Kind == KindLine) {
                // A multiline is never taken.
                if (otherKind)
                    o.Selected = 0;
                else if (o.Len(2) == 1)
                    o.Selected = 1;
            } else {
                o.Selected = otherKind ? 0 : 1;
            }
        }
        return;
    }
    for (int i = 1; i <= store_.Counters.NE; ++i) {
        if (!store_.HasMeshRecord(i)) continue;
        MeshRecord& el = store_.Mesh(i);
        if (!shift) el.Selected = 0;
        // The type is checked before the lookup of its family, as ElementType is asked only about
        // known types. The filter is then compared with the family, not with the single type.
        if (!IsElementType(el.Type)) continue;
        const int family = ElementType(el.Type).Family;
        if (family == 0 || !inBox(el.DrawnCentre) || !inGroup(el.ElementGroups)) continue;
        if (family == filter || filter == 0) el.Selected = 1;
    }
}

// --- picks into the entry windows --------------------------------------------------

void PointerHandlers::ClickPoints(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    m.LastPoint = e.At;
    m.DragPoint3D = m.CursorPoint3D;
    PickMarker(e.At);
    const bool flat = store_.Units.Model3D == 0;
    const QString zero = num::FormatFixedComma(0, 4, 14);
    // With no object under the cursor the fields get the cursor's model point with 4 decimals;
    // otherwise they get the object's own point at the user's precision, held to 1 to 8 digits. In
    // a 2D model Z is written as zero both times.
    if (m.PickedItem < 1 || MeshDomain() || !IsObject(m.PickedItem)) {
        const TPoint3D& p = m.DragPoint3D;
        nb_.Get<DrawingAreaPicks>().SetPointTexts(num::FormatFixedComma(p.X, 4, 14),
                                                  num::FormatFixedComma(p.Y, 4, 14),
                                                  flat ? zero : num::FormatFixedComma(p.Z, 4, 14));
    } else {
        const TPoint3D& p = std::as_const(store_).Obj(m.PickedItem).Point;
        const int d = std::clamp(store_.Options.DigitsPrecision, 1, 8);
        nb_.Get<DrawingAreaPicks>().SetPointTexts(num::FormatFixedComma(p.X, d, 14),
                                                  num::FormatFixedComma(p.Y, d, 14),
                                                  flat ? zero : num::FormatFixedComma(p.Z, d, 14));
    }
    // With the grid snap on, one click adds the point, so the texts must be in the fields before
    // this call.
    if (Snapped2D()) nb_.Get<DrawingAreaPicks>().DodajWezly(store_);
}

// Counter D tells which field the next plain click fills: 1 and 2 for a straight line, 1, 2 and 4
// for an arc. Shift clicks do not advance it.
void PointerHandlers::ClickLines(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    const bool snapped = Snapped2D();
    if (m.PickedItem < 1 && snapped) {
        // A point is added where the snapped pointer is; the line takes it,
        // or the point already there when the points window refused a
        // duplicate.
        const TPoint3D& c = m.CursorPoint3D;
        const QString x = num::FormatGeneralComma(c.X, 15, -5), y = num::FormatGeneralComma(c.Y, 15, -5);
        nb_.Get<DrawingAreaPicks>().SetPointTexts(x, y, num::FormatFixedComma(0, 4, 14));
        // A higher count afterwards is the sign that the point was added, and its number is then
        // the new count.
        const int before = store_.Header.N;
        nb_.Get<DrawingAreaPicks>().DodajWezly(store_);
        host_.UstawTryb(DodajLL);
        if (store_.Header.N > before && ObjectKind(store_.Header.N) == KindPoint) {
            m.PickedItem = store_.Header.N;
        } else {
            // The search uses the coordinates read back from the texts, so it looks for the point
            // as it was entered; a text that does not parse falls back to the cursor value. If no
            // point is found, the kind test below ends the click.
            const TPoint3D at(float(num::ParseComma(x).value_or(c.X)), float(num::ParseComma(y).value_or(c.Y)), 0);
            m.PickedItem = SprawdzPunkt(store_, at, 0);
        }
    }
    if (MeshDomain() || ObjectKind(m.PickedItem) != KindPoint) return;
    PickMarker(e.At);
    uint8_t& D = store_.Header.PickFieldIndexLine;
    const bool arc = nb_.Get<DrawingAreaPicks>().PickWindowChoice(PickWindow::Lines, 1) == 1;
    const int n = arc ? 3 : 2;
    // A full set stays in the window until the next click. For a straight line the third click
    // finds D = 2, empties both fields and then fills field 1.
    if (!arc && D > 1) {
        D = 0;
        for (int f : {1, 2})
            nb_.Get<DrawingAreaPicks>().ResetPickField(PickWindow::Lines, f);
    } else if (arc && D > 2) {
        D = 0;
        for (int f : {1, 2, 4})
            nb_.Get<DrawingAreaPicks>().ResetPickField(PickWindow::Lines, f);
    }
    const QString number = QString::number(m.PickedItem);
    switch (D % n) {
    case 0:
        if (!e.Shift) nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Lines, 1, number);
        break;
    case 1:
        if (e.Shift) {
            // The intermediate points of a multiline collect under the end point.
            nb_.Get<DrawingAreaPicks>().AddShiftListItem(PickWindow::Lines, 2, m.PickedItem);
        } else {
            nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Lines, 2, number);
            if (!arc && snapped) {
                nb_.Get<DrawingAreaPicks>().AddLineFromFields(store_);
                // The increment at the end wraps 255 to 0 in the uint8_t, so the click after an
                // automatically added line starts again at field 1.
                D = 255;
            }
        }
        break;
    case 2:
        if (!e.Shift) {
            nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Lines, 4, number);
            if (arc && snapped) {
                nb_.Get<DrawingAreaPicks>().AddLineFromFields(store_);
                D = 255;
            }
        }
        break;
    }
    if (!e.Shift) D = uint8_t(D + 1);
}

void PointerHandlers::ClickSurfaces(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    if (MeshDomain() || !IsObject(m.PickedItem)) return;
    const bool onLines = nb_.Get<DrawingAreaPicks>().PickWindowChoice(PickWindow::Surfaces, 1) == 1;
    // Only the kind the window asks for is accepted; another object leaves the fields, the counter
    // and the picture unchanged.
    if (ObjectKind(m.PickedItem) != (onLines ? KindLine : KindPoint)) return;
    PickMarker(e.At);
    if (onLines) DrawPickedLine(m.PickedItem);
    const int n = nb_.Get<DrawingAreaPicks>().PickWindowChoice(PickWindow::Surfaces, 2) == 0 ? 3 : 4;
    uint8_t& D = store_.Header.PickFieldIndexSurface;
    if (!e.Shift && D >= n) {
        D = 0;
        // All four fields are emptied even when three are in use, so nothing remains from a choice
        // of four.
        for (int f = 1; f <= 4; ++f)
            nb_.Get<DrawingAreaPicks>().ResetPickField(PickWindow::Surfaces, f);
    }
    const int F = D % n;
    if (!e.Shift) {
        nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Surfaces, F + 1, QString::number(m.PickedItem));
        D = uint8_t(D + 1);
    } else {
        // A Shift item joins the list of the field filled last. After two plain picks F is 2 and
        // list 2 is used; after a full set of three, D % n is 0 and list 3 is used.
        nb_.Get<DrawingAreaPicks>().AddShiftListItem(PickWindow::Surfaces, F == 0 ? n : F, m.PickedItem);
    }
}

void PointerHandlers::ClickSolids(const PointerEvent& e) {
    PointerState::MouseState& m = nb_.Get<PointerState>().Mouse;
    if (MeshDomain() || !IsObject(m.PickedItem)) return;
    const bool onLines = nb_.Get<DrawingAreaPicks>().PickWindowChoice(PickWindow::Solids, 1) == 1;
    if (ObjectKind(m.PickedItem) != (onLines ? KindLine : KindPoint)) return;
    PickMarker(e.At);
    if (onLines) DrawPickedLine(m.PickedItem);
    const bool cube = nb_.Get<DrawingAreaPicks>().PickWindowChoice(PickWindow::Solids, 2) == 1;
    // The counts are the edges or corners of the body: 12 or 8 for a cube, 6 or 4 otherwise, as in
    // a tetrahedron.
    const int n = onLines ? (cube ? 12 : 6) : (cube ? 8 : 4);
    uint8_t& D = store_.Header.PickFieldIndexSolid;
    // D stays at n once the set is full, so a Shift click can still extend the last field, while a
    // plain click begins a new solid. The reset covers all 12 fields because the previous set may
    // have been larger.
    if (!e.Shift && D >= n) {
        D = 0;
        for (int f = 1; f <= 12; ++f)
            nb_.Get<DrawingAreaPicks>().ResetPickField(PickWindow::Solids, f);
    }
    const int F = D % n;
    if (!e.Shift) {
        nb_.Get<DrawingAreaPicks>().SetPickField(PickWindow::Solids, F + 1, QString::number(m.PickedItem));
        D = uint8_t(D + 1);
    } else {
        nb_.Get<DrawingAreaPicks>().AddShiftListItem(PickWindow::Solids, F == 0 ? n : F, m.PickedItem);
    }
}

} // namespace kelta
