#include "view/object_labels.h"

#include <QPolygon>
#include <algorithm>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "view/canvas.h"
#include "view/model_drawing.h"
#include "view/raster.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr std::array<NumberingCommand, 5> Commands{{
    {"NumerujPunkty", NumberPoints, ColourSlot::Points, "CheckBox1"},
    {"NumerujLinie", NumberLines, ColourSlot::Lines, "CheckBox3"},
    {"NumerujMultilinie", NumberMultilines, ColourSlot::Lines, "CheckBox6"},
    {"NumerujPowierzchnie", NumberSurfaces, ColourSlot::Surfaces, "CheckBox7"},
    {"NumerujBryly", NumberSolids, ColourSlot::Solids, "CheckBox9"},
}};

constexpr uint8_t MaterialGroup = 1, ParameterGroup = 2, NonlinearGroup = 5;

bool ObjectVisible(const ModelStore& s, const ModelObject& o) {
    return o.Kind != KindDeleted && InAny(o.Groups, s.Settings.VisibleGroups);
}

bool ElementVisible(const ModelStore& s, const MeshRecord& e) {
    return e.Type > 0 && InAny(e.ElementGroups, s.Settings.VisibleGroups);
}

bool IsMultiline(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(2) >= 2;
}

bool ModelView(const ModelStore& s) {
    return s.Settings.ModelView != 0;
}

// The register entries 1..count in use.
int EntryCount(const ModelStore& s) {
    return std::clamp(s.Register.Count, 0, RegisterSize);
}

// Calls f(x, y, label) for every visible labelled item of the view: objects
// (not deleted, and not multilines when skipMultilines) in the model view,
// elements in the mesh view, with the register set of each.
template <typename F> void ForEachLabelled(SceneCanvas& c, bool skipMultilines, F&& f) {
    const ModelStore& s = c.Store;
    if (ModelView(s)) {
        for (int i = 1; i <= s.Header.N; ++i) {
            const ModelObject& o = std::as_const(s).Obj(i);
            if (!ObjectVisible(s, o) || (skipMultilines && IsMultiline(o))) continue;
            QPoint p;
            if (c.View.XYZ(o.Point, p)) f(p, o.Registers);
        }
        return;
    }
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        if (!ElementVisible(s, e)) continue;
        QPoint p;
        if (c.View.XYZ(e.DrawnCentre, p)) f(p, e.ElementRegisters);
    }
}

// Writes the names of the entries of one group in the register set, the
// n-th at (x - n.step, y - n.step): each a line below the one before at
// least, so that the names of one object do not lie over each other, and
// each clear of the other labels (on a free row near its place).
void StackedEntries(SceneCanvas& c, uint8_t group, QRgb colour, int step) {
    const ModelStore& s = c.Store;
    const int count = EntryCount(s);
    step = std::max(step, c.TextHeight());
    ForEachLabelled(c, true, [&](QPoint p, const SetofByte& registers) {
        int n = 0;
        for (int k = 1; k <= count; ++k) {
            const RegisterEntry& e = s.Register.Entry(k);
            if (e.Group != group || !registers.Contains(k - 1)) continue;
            ++n;
            c.LabelNear(p.x() - n * step, p.y() - n * step, e.Cells[0], colour);
        }
    });
}

int LinePoints(SceneCanvas& c, int num, TPoint3R& pts) {
    pts.Count = 0;
    if (!c.Lines || !c.Store.HasObjectRecord(num)) return 0;
    return c.Lines->LinePoints(num, pts);
}

bool Project(SceneCanvas& c, std::span<const TPoint3D> pts, QPolygon& out) {
    out.clear();
    for (const TPoint3D& p : pts) {
        QPoint s;
        if (!c.View.XYZ(p, s)) return false;
        out << s;
    }
    return true;
}

// The material ordinal (from 1, among the material entries in register
// order) of entry index (0-based); 0 when it is no material entry.
int MaterialOrdinal(const ModelStore& s, int index) {
    int ordinal = 0;
    for (int k = 1; k <= EntryCount(s); ++k) {
        if (s.Register.Entry(k).Group != MaterialGroup) continue;
        ++ordinal;
        if (k - 1 == index) return ordinal;
    }
    return 0;
}

int MaterialEntryCount(const ModelStore& s) {
    int m = 0;
    for (int k = 1; k <= EntryCount(s); ++k)
        m += s.Register.Entry(k).Group == MaterialGroup;
    return m;
}

} // namespace

std::span<const NumberingCommand> NumberingCommands() {
    return Commands;
}

void NumerujModel(SceneCanvas& c, int CoNumeruj) {
    const ModelStore& s = c.Store;
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        if (!ObjectVisible(s, o)) continue;
        int kind = 0;
        switch (o.Kind) {
        case KindPoint:
            kind = NumberPoints;
            break;
        case KindLine:
            kind = IsMultiline(o) ? NumberMultilines : NumberLines;
            break;
        case KindSurface:
            kind = NumberSurfaces;
            break;
        case KindSolid:
            kind = NumberSolids;
            break;
        default:
            break;
        }
        if (kind != CoNumeruj) continue;
        const auto it = std::find_if(Commands.begin(), Commands.end(),
                                     [&](const NumberingCommand& cmd) { return cmd.CoNumeruj == kind; });
        QPoint p;
        if (c.View.XYZ(o.Point, p)) c.LabelNear(p.x(), p.y(), QString::number(i), c.Colour(it->FontColour));
    }
}

void NumerujPodziallinii(SceneCanvas& c) {
    const ModelStore& s = c.Store;
    for (int i = 1; i <= s.Header.N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        if (!ObjectVisible(s, o) || o.Kind != KindLine || o.Len(2) != 1) continue;
        QPoint p;
        if (c.View.XYZ(o.Point, p))
            c.LabelNear(p.x(), p.y(), QString::number(o.Divisions), c.Colour(ColourSlot::Lines));
    }
}

void NumerowanieTypow(SceneCanvas& c) {
    const ModelStore& s = c.Store;
    const QRgb colour = c.Colour(ColourSlot::Supports);
    auto name = [](int type) { return QString::fromLatin1(ElementType(type).Name); };
    if (ModelView(s)) {
        for (int i = 1; i <= s.Header.N; ++i) {
            const ModelObject& o = std::as_const(s).Obj(i);
            if (!ObjectVisible(s, o) || IsMultiline(o) || o.ElementType == 0 || !IsElementType(o.ElementType))
                continue;
            QPoint p;
            if (c.View.XYZ(o.Point, p)) c.LabelNear(p.x(), p.y(), name(o.ElementType), colour);
        }
        return;
    }
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& e = s.Mesh(i);
        if (!ElementVisible(s, e) || !IsElementType(e.Type)) continue;
        QPoint p;
        if (c.View.XYZ(e.DrawnCentre, p)) c.LabelNear(p.x(), p.y(), name(e.Type), colour);
    }
}

void NumerowanieMaterialow(SceneCanvas& c) {
    const ModelStore& s = c.Store;
    const QRgb colour = c.Colour(ColourSlot::Axes);
    const int count = EntryCount(s);
    if (ModelView(s)) {
        ForEachLabelled(c, true, [&](QPoint p, const SetofByte& registers) {
            for (int k = 1; k <= count; ++k) {
                const RegisterEntry& e = s.Register.Entry(k);
                if (e.Group != MaterialGroup || !registers.Contains(k - 1)) continue;
                c.LabelNear(p.x() + 10, p.y() + 10, e.Cells[0], colour);
                return;
            }
        });
        return;
    }
    const int h = c.LabelHeight();
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const MeshRecord& el = s.Mesh(i);
        if (!ElementVisible(s, el)) continue;
        QPoint p;
        if (!c.View.XYZ(el.DrawnCentre, p)) continue;
        const int index = el.MaterialWord & 0xFF;
        if (s.ResultsLoaded) {
            c.LabelNear(p.x() + 10, p.y() + 10, QString::number(index), colour);
            continue;
        }
        if (el.MaterialWord == -1) continue;
        int n = 0;
        for (int k = 1; k <= count; ++k) {
            const RegisterEntry& e = s.Register.Entry(k);
            if (e.Group != MaterialGroup || k - 1 != index) continue;
            ++n;
            c.LabelNear(p.x() - n * h, p.y() - n * h, e.Cells[0], colour);
        }
    }
}

void NumerowanieParametrow(SceneCanvas& c) {
    StackedEntries(c, ParameterGroup, c.Colour(ColourSlot::Solids), c.LabelHeight());
}

void NumerowanieParametrwNL(SceneCanvas& c) {
    StackedEntries(c, NonlinearGroup, c.Colour(ColourSlot::Loads), 10);
}

std::optional<QRgb> MaterialColour(int n, int m, bool results) {
    if (n <= 0) return std::nullopt;
    if (results) m = 0;
    if (m <= 16 && n <= 16) return ResultColours16[n - 1];
    if (m <= 16 && !results) return ResultColours16[15];
    const int index = m <= 16 ? n - 17 : n - 1;
    return ResultColours64[std::min(index, 63)];
}

std::vector<TPoint3D> SurfaceFillOutline(SceneCanvas& c, int surface) {
    const ModelStore& s = c.Store;
    std::vector<TPoint3D> out;
    if (!s.HasObjectRecord(surface)) return out;
    const ModelObject& o = std::as_const(s).Obj(surface);
    const double precision = s.Settings.MergePrecision;
    TPoint3R pts;
    for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k) {
        const int n = LinePoints(c, o.Ref(2, k), pts);
        if (n <= 0) return {};
        const int corner = o.Ref(1, std::min(k, ObjectListSize));
        const bool forwards =
            s.HasObjectRecord(corner) && OdlRec(Pnts3D_Get(pts, 1), std::as_const(s).Obj(corner).Point) <= precision;
        for (int j = 1; j < n; ++j)
            out.push_back(Pnts3D_Get(pts, forwards ? j : n + 1 - j));
    }
    return out;
}

void NumerowanieMaterialowKolor2(SceneCanvas& c, ModelStore& store, SolidViewServices& solidView) {
    const ModelStore& s = c.Store;
    QPainter& p = c.Painter;
    const bool results = s.ResultsLoaded != 0;
    if (s.DepthOrderRefresh && c.Raster) c.Raster->Buffer.StressBufClear(c.Bitmap.Width(), c.Bitmap.Height());
    const bool objectBranch = ModelView(s) && !s.DepthOrderRefresh && !results;
    const int m = MaterialEntryCount(s);
    const bool elementDisplacements = s.Options.ElementDisplacements;
    TPoint3R pts;
    QPolygon poly;

    auto setColour = [&](QRgb colour, int width) {
        SetCanvasPen(p, colour, width);
        SetCanvasBrush(p, colour);
    };
    auto fillOutline = [&](const std::vector<TPoint3D>& outline) {
        if (outline.size() >= 2 && Project(c, outline, poly)) p.drawPolygon(poly);
    };

    for (int pass : {4, 3, 2, 1}) {
        if (objectBranch) {
            for (int i = 1; i <= s.Header.N; ++i) {
                const ModelObject& o = std::as_const(s).Obj(i);
                if (!ObjectVisible(s, o) || o.Kind != pass) continue;
                int last = 0;
                for (int k = 1; k <= EntryCount(s); ++k)
                    if (s.Register.Entry(k).Group == MaterialGroup && o.Registers.Contains(k - 1)) last = k;
                const auto colour = MaterialColour(last ? MaterialOrdinal(s, last - 1) : 0, m, false);
                if (!colour) continue;
                if (pass == KindPoint) {
                    setColour(*colour, 1);
                    QPoint q;
                    if (c.View.XYZ(o.Point, q)) CanvasEllipse(p, q.x() - 4, q.y() - 4, q.x() + 4, q.y() + 4);
                } else if (pass == KindLine) {
                    if (o.Len(2) != 1) continue;
                    setColour(*colour, 5);
                    const int n = LinePoints(c, i, pts);
                    std::vector<TPoint3D> line;
                    for (int j = 1; j <= n; ++j)
                        line.push_back(Pnts3D_Get(pts, j));
                    if (n >= 2 && Project(c, line, poly)) p.drawPolyline(poly);
                } else if (pass == KindSurface) {
                    setColour(*colour, 1);
                    fillOutline(SurfaceFillOutline(c, i));
                } else {
                    // A solid is filled through its faces, each like a surface.
                    setColour(*colour, 1);
                    for (int k = 1; k <= std::min<int>(o.Len(3), ObjectListSize); ++k)
                        fillOutline(SurfaceFillOutline(c, o.Ref(3, k)));
                }
            }
            continue;
        }
        for (int i = 1; i <= s.Counters.NE; ++i) {
            if (!s.HasMeshRecord(i)) continue;
            const MeshRecord& e = s.Mesh(i);
            if (!ElementVisible(s, e) || !IsElementType(e.Type)) continue;
            const ElementTypeRow& row = ElementType(e.Type);
            if (row.Family != pass) continue;
            int number = 0;
            if (e.MaterialWord != -1)
                number = results ? (e.MaterialWord & 0xFF) : MaterialOrdinal(s, e.MaterialWord & 0xFF);
            const auto colour = MaterialColour(number, m, results);
            if (!colour) continue;
            const int n = std::min(row.Corners, MeshNodesPerElement);
            std::vector<TPoint3D> corners;
            for (int j = 1; j <= n; ++j) {
                const int node = e.Nodes[size_t(j - 1)];
                if (results)
                    corners.push_back(CornerPosition(s, e, j, elementDisplacements));
                else
                    corners.push_back(s.HasMeshRecord(node) ? s.Mesh(node).Coordinates : TPoint3D{});
            }
            switch (pass) {
            case 1: {
                setColour(*colour, 1);
                QPoint q;
                if (c.View.XYZ(e.DrawnCentre, q))
                    CanvasEllipse(p, q.x() - 4, q.y() - 4, q.x() + 4, q.y() + 4);
                break;
            }
            case 2:
                setColour(*colour, 5);
                if (n >= 2 && Project(c, std::span(corners).first(2), poly)) p.drawPolyline(poly);
                break;
            case 3:
                setColour(*colour, 1);
                fillOutline(corners);
                break;
            default: {
                setColour(*colour, 1);
                if (solidView.Widok3D(store, i, {}, 0, 0, 0, false, {*colour, *colour}) || n < 8) break;
                // Without the solid view the six faces are filled flat.
                static constexpr int Faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
                for (const auto& f : Faces)
                    fillOutline({corners[size_t(f[0])], corners[size_t(f[1])], corners[size_t(f[2])],
                                 corners[size_t(f[3])]});
                break;
            }
            }
        }
    }
    SetCanvasPen(p, c.Colour(ColourSlot::Background), 1);
    SetCanvasBrush(p, c.Colour(ColourSlot::Background));
}

} // namespace kelta
