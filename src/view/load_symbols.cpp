#include "view/load_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "view/canvas.h"
#include "view/glyphs.h"
#include "view/repaint.h"
#include "view/scene_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr std::array<LoadFilterOperation, 9> FilterOperations{{
    {"ObciazeniaAllPokaz", 0},
    {"ObciazeniaXPokaz", 1},
    {"ObciazeniaYPokaz", 2},
    {"ObciazeniaZPokaz", 3},
    {"ObciazeniaXXPokaz", 4},
    {"ObciazeniaYYPokaz", 5},
    {"ObciazeniaZZPokaz", 6},
    {"Trans1Click", 7},
    {"Rotate1Click", 8},
}};

constexpr uint8_t LoadGroup = 3;
// Load kinds 9 to 13 of group 3 are no loads of their own (scheme names,
// time functions and the like); descriptions skip them.
bool IsDescribedLoad(const RegisterEntry& e) {
    return e.Group == LoadGroup && !(e.Kind >= 9 && e.Kind <= 13);
}

// Value text of an arrow: 7 significant digits, the decimals of "Precyzja liczb".
QString ArrowValue(const ModelStore& s, double v) {
    return num::FormatFixedComma(v, std::clamp(s.Options.DigitsPrecision, 0, 15), 7);
}

QString ForceUnit(const ModelStore& s) {
    return UnitName(ForceUnitNames, s.Units.ForceUnit);
}

// The length unit as labels show it ("m " keeps its blank in the lists).
QString LengthUnit(const ModelStore& s) {
    return UnitName(LengthUnitNames, s.Units.LengthUnit).trimmed();
}

TPoint3D Axis(int a) {
    return a == 0 ? TPoint3D{1, 0, 0} : a == 1 ? TPoint3D{0, 1, 0} : TPoint3D{0, 0, 1};
}

double Length3(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// The point at limit pixels from head towards tail, or the tail's pixel plus
// (2, 0) when the arrow is not longer than the limit.
QPoint ForceLabelPoint(QPoint tail, QPoint head, double limit) {
    const double d = std::hypot(double(tail.x()) - head.x(), double(tail.y()) - head.y());
    if (d <= limit) return {tail.x() + 2, tail.y()};
    const double t = limit / d;
    return {int(std::lround(head.x() + (tail.x() - head.x()) * t)),
            int(std::lround(head.y() + (tail.y() - head.y()) * t))};
}

struct ArrowDrawer {
    SceneCanvas& c;
    const ModelStore& s;
    GlyphContext glyph;
    TPoint3R pts;
    float g; // glyph size
    bool values;

    explicit ArrowDrawer(SceneCanvas& canvas)
        : c(canvas), s(canvas.Store), glyph(canvas.View, canvas.Colours, canvas.Painter, canvas.Raster),
          g(canvas.Store.Header.Scale != 0 ? 2.5f / canvas.Store.Header.Scale : 0.0f),
          values(canvas.Store.Options.LoadValues) {
        glyph.LimitLoadScale = s.Options.LimitLoadScale;
        glyph.Figures = canvas.FigureBoxes();
    }

    // A value whose place is taken by a label written before moves to the
    // nearest free row, so that crowded loads keep every value and never
    // run them together.
    void Value(QPoint at, const LoadValueText& t) {
        c.LabelNear(at.x(), at.y(), t.Text, c.Colour(ColourSlot::Loads), t.Exponent, QPoint(c.TextWidth(t.Text), -4));
    }

    // A force glyph from tail to head, its value beyond the tail, clear of
    // the shaft and the head (or, past the length limit, beside the shaft
    // at the limit's distance from the head).
    void Force(const TPoint3D& tail, const TPoint3D& head, double v, double limit) {
        Pnts3D_Add(pts, 1, tail);
        Pnts3D_Add(pts, 2, head);
        DrawArrowGlyph(glyph, pts, GlyphForce, g);
        QPoint st, sh;
        if (values && c.View.XYZ(tail, st) && c.View.XYZ(head, sh))
            Beyond(st, sh, limit, NodalLoadText(s, v, false));
    }

    // The value of an arrow from tail st to head sh: past the tail, away from
    // the head; an arrow longer than the limit has it beside the shaft at the
    // limit's distance from the head.
    void Beyond(QPoint st, QPoint sh, double limit, const LoadValueText& t) {
        const QPointF away(st.x() - sh.x(), st.y() - sh.y());
        const double d = std::hypot(away.x(), away.y());
        const QRgb loads = c.Colour(ColourSlot::Loads);
        const QPoint exponentAt(c.TextWidth(t.Text), -4);
        if (d <= limit || d == 0) {
            c.LabelBeyond(st, away.isNull() ? QPointF(1, 0) : away, t.Text, loads, t.Exponent, exponentAt);
            return;
        }
        const QPoint at = ForceLabelPoint(st, sh, limit);
        // Beside the shaft: turned a quarter to the right of the arrow's way.
        c.LabelBeyond(at, QPointF(away.y(), -away.x()), t.Text, loads, t.Exponent, exponentAt);
    }

    // A moment glyph; its value at the point the glyph leaves (the arc's end).
    void Moment(const TPoint3D& tail, const TPoint3D& head, double v) {
        Pnts3D_Add(pts, 1, tail);
        Pnts3D_Add(pts, 2, head);
        DrawArrowGlyph(glyph, pts, GlyphMoment, g);
        // Past the head of the arc, along the way it points.
        QPoint at, before;
        if (!values || !c.View.XYZ(Pnts3D_Get(pts, 2), at)) return;
        const LoadValueText t = NodalLoadText(s, v, true);
        if (c.View.XYZ(Pnts3D_Get(pts, 1), before) && before != at)
            c.LabelBeyond(at, QPointF(at - before), t.Text, c.Colour(ColourSlot::Loads), t.Exponent,
                          QPoint(c.TextWidth(t.Text), -4));
        else
            Value(at, t);
    }

    // The thin line of a small load from tail to head, with a dot at the head
    // for a force; its value at (x + 2, y) of the tail.
    void Thin(const TPoint3D& tail, const TPoint3D& head, double v, bool moment) {
        QPoint st, sh;
        if (!c.View.XYZ(tail, st) || !c.View.XYZ(head, sh)) return;
        SetCanvasPen(c.Painter, c.Colour(ColourSlot::Loads), 1);
        c.Line(st, sh);
        c.KeepStroke(st, sh, 1);
        if (!moment) {
            FilledDot(c.Bitmap, sh.x(), sh.y(), 2, c.Colour(ColourSlot::Loads));
            c.KeepFigure(QRect(sh.x() - 2, sh.y() - 2, 5, 5));
        }
        if (values) Beyond(st, sh, UnlimitedGlyphLength, NodalLoadText(s, v, moment));
    }
};

} // namespace

std::span<const LoadFilterOperation> LoadFilterOperations() {
    return FilterOperations;
}

void ShowLoadFilterMember(ModelStore& store, int member) {
    store.Counters.LoadFilter.Clear();
    store.Counters.LoadFilter.Include(member);
    store.LoadArrowScale = 1.0f;
}

LoadValueText NodalLoadText(const ModelStore& store, double v, bool moment) {
    LoadValueText t{ArrowValue(store, v), QString()};
    const bool general = store.Units.GeneralUnits != 0;
    if (general) {
        t.Text += QStringLiteral(" qL");
        if (moment) t.Exponent = QStringLiteral(" 2");
    } else {
        t.Text += QLatin1Char(' ') + ForceUnit(store);
        if (moment) t.Text += LengthUnit(store);
    }
    return t;
}

void ObciazeniaPokaz(SceneCanvas& c, int NumEl) {
    const ModelStore& s = c.Store;
    const SetofByte& filter = s.Counters.LoadFilter;
    QPainter& p = c.Painter;
    SetCanvasPen(p, c.Colour(ColourSlot::Loads), 1);
    SetCanvasBrush(p, c.Colour(ColourSlot::Background));
    const double D = OdlRec(s.Header.ExtentMin, s.Header.ExtentMax);
    const double scale = s.LoadArrowScale;
    const double z = s.Options.ZeroThreshold;
    const uint8_t* visible = s.Settings.VisibleGroups.Bytes().data();
    ArrowDrawer draw(c);
    auto nodeVisible = [&](int i) {
        return s.HasMeshRecord(i) && Meets(s.Mesh(i).NodeGroups.Bytes().data(), visible);
    };

    if (filter.Contains(7) || filter.Contains(8)) {
        const double limit = s.Options.LimitLoadScale ? 150 : UnlimitedGlyphLength;
        for (int member : {7, 8}) {
            if (!filter.Contains(member)) continue;
            const int first = member == 7 ? 0 : 3;
            auto vec = [&](int i) {
                const auto& v = s.Mesh(i).ShownLoads;
                return TPoint3D{v[size_t(first)], v[size_t(first + 1)], v[size_t(first + 2)]};
            };
            double M = 0;
            for (int i = 1; i <= s.Counters.NN; ++i)
                if (s.HasMeshRecord(i)) {
                    const TPoint3D f = vec(i);
                    M = std::max(M, Length3(f.X, f.Y, f.Z));
                }
            if (M == 0) continue;
            for (int i = 1; i <= s.Counters.NN; ++i) {
                if (!nodeVisible(i)) continue;
                const TPoint3D f = vec(i);
                const double len = Length3(f.X, f.Y, f.Z);
                if (len < z * M) continue;
                const TPoint3D P = NodePosition(s, i);
                const TPoint3D T = P - f * (D * scale / 10 / M);
                if (member == 7)
                    draw.Force(T, P, len, limit);
                else
                    draw.Moment(T, P, len);
            }
        }
        return;
    }

    const bool all = filter.Contains(0);
    const bool sameMaximum = s.Header.SchemeCount != s.Counters.NLS;
    std::vector<int> nodes;
    if (NumEl >= 1) {
        if (!s.HasMeshRecord(NumEl) || !IsElementType(s.Mesh(NumEl).Type)) return;
        const MeshRecord& e = s.Mesh(NumEl);
        for (int j = 0; j < std::min(ElementType(e.Type).Corners, MeshNodesPerElement); ++j)
            nodes.push_back(e.Nodes[size_t(j)]);
    }
    auto forEachNode = [&](auto&& f) {
        if (NumEl >= 1) {
            for (int i : nodes)
                if (i >= 1 && i <= s.Counters.NN && nodeVisible(i)) f(i);
        } else {
            for (int i = 1; i <= s.Counters.NN; ++i)
                if (nodeVisible(i)) f(i);
        }
    };
    for (int comp = 1; comp <= 6; ++comp) {
        if (!all && !filter.Contains(comp)) continue;
        const double M = s.NodeValueMaxima[size_t(sameMaximum ? 0 : comp - 1)];
        if (M == 0) continue;
        const bool moment = comp >= 4;
        const TPoint3D axis = Axis((comp - 1) % 3);
        forEachNode([&](int i) {
            const double v = s.Mesh(i).ShownLoads[size_t(comp - 1)];
            if (std::fabs(v) < z * M) return;
            double L = D * v * scale / 10 / M;
            if (moment) L /= 2;
            const TPoint3D P = NodePosition(s, i);
            const TPoint3D T = P - axis * L;
            const bool small = std::fabs(v) * scale <= 0.1 * M;
            if (small)
                draw.Thin(T, P, v, moment);
            else if (moment)
                draw.Moment(T, P, v);
            else
                draw.Force(T, P, v, 150);
        });
    }
}

namespace {

bool IsMomentDirection(const QString& d) {
    static const QStringList moments{QStringLiteral("fix"),       QStringLiteral("fiy"),
                                     QStringLiteral("fiz"),       QStringLiteral("normal-M"),
                                     QStringLiteral("tangent-M"), QStringLiteral("onPoint-M")};
    return moments.contains(d);
}

// A value in general units keeps its sign and fraction: whole values in
// their integer form, others with the decimals of "Precyzja liczb" without
// trailing zeros.
QString GeneralValue(const ModelStore& s, const QString& cell) {
    const double v = num::ParseComma(cell).value_or(0.0);
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(int64_t(v));
    QString t = num::FormatFixedComma(v, std::clamp(s.Options.DigitsPrecision, 1, 8));
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('E'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
    }
    return t;
}

} // namespace

LoadDescription LoadDescriptionText(const ModelStore& s, const RegisterEntry& e, bool onSurface,
                                    const DerivedUnitLabels& units) {
    LoadDescription d;
    const bool general = s.Units.GeneralUnits != 0;
    const QString force = ForceUnit(s), length = LengthUnit(s);
    const QString area = onSurface ? QStringLiteral("2") : QString();
    const QString direction = e.Kind == 3 ? e.Cells[6] : e.Cells[3];
    d.Text = e.Cells[0];
    if (!s.Options.LoadValues) return d;
    d.Text += QLatin1Char('=') + e.Cells[2];
    const bool moment = IsMomentDirection(direction);
    switch (e.Kind) {
    case 1:
        d.Moment = moment;
        if (general)
            d.Text = GeneralValue(s, e.Cells[2]) + (moment ? QStringLiteral(" qL2") : QStringLiteral(" qL"));
        else
            d.Text += QLatin1Char(' ') + force + (moment ? length : QString());
        break;
    case 2:
        if (general)
            d.Text = GeneralValue(s, e.Cells[2]) + QLatin1Char('q');
        else
            d.Text +=
                QLatin1Char(' ') + force + (moment ? length : QString()) + QLatin1Char('/') + length + area;
        break;
    case 3:
        if (general)
            d.Text = GeneralValue(s, e.Cells[2]) + QLatin1Char('q');
        else
            d.Text +=
                QLatin1Char(';') + e.Cells[4] + QLatin1Char(' ') + force + QLatin1Char('/') + length + area;
        break;
    case 4:
        // The value multiplies the material's unit weight (cell 3, rho g):
        // it counts in g, whatever the units of the model.
        d.Text += QStringLiteral(" g");
        d.Colour = ColourSlot::Mesh;
        break;
    case 5:
        d.Text += QLatin1Char(';') + e.Cells[4] + QLatin1Char(' ') + units.Temperature;
        break;
    case 8:
        d.Text += QLatin1Char(' ') + units.Mass;
        d.Colour = ColourSlot::Axes;
        break;
    default:
        break;
    }
    return d;
}

LoadDescriptionPlace PlaceLoadDescription(const ModelStore& s, const RegisterEntry& entry,
                                          const LoadDescription& d, QPoint at, int e, int textWidth,
                                          int textHeight) {
    LoadDescriptionPlace place{d.Text, {}, {}, {}};
    const int x = at.x(), y = at.y();
    if (entry.Kind == 8) {
        place.At = {x + 10, y + 10};
    } else if (d.Moment && s.Units.GeneralUnits && d.Text.endsWith(QLatin1Char('2'))) {
        place.Text.chop(1);
        place.At = {x + 15 * e + 5, y - 15 * e};
        place.Exponent = QStringLiteral("2");
        place.ExponentAt = {x + 15 * e + 5 + textWidth, y - 15 * e - textHeight / 2 - 3};
    } else if (d.Moment) {
        place.At = {x + 15 * e + 15, y - 15 * e - 15};
    } else {
        place.At = {x + 15 * e + 5, y - 15 * e};
    }
    return place;
}

void NumerowanieObciazenALL_opis(SceneCanvas& c, int i, int j, QPoint at, const LoadLabelSettings& set) {
    const ModelStore& s = c.Store;
    if (!s.HasObjectRecord(i) || i > s.Header.N) return;
    const ModelObject& o = std::as_const(s).Obj(i);
    if (o.Kind == KindDeleted || !InAny(o.Groups, s.Settings.VisibleGroups)) return;
    const int count = std::clamp(s.Register.Count, 0, RegisterSize);
    if (j < 0 || j >= count) return;
    auto counts = [&](int k) {
        const RegisterEntry& e = s.Register.Entry(k + 1);
        return IsDescribedLoad(e) && o.Registers.Contains(k) && num::ParseInt(e.Cells[1]) == set.Scheme;
    };
    if (!counts(j)) return;
    int e = 0;
    for (int k = 0; k < j; ++k)
        e += counts(k);
    if (!set.ShowLoadsDown || !s.Options.LoadValues) return;
    const RegisterEntry& entry = s.Register.Entry(j + 1);
    const LoadDescription d = LoadDescriptionText(s, entry, o.Kind == KindSurface, set.Units);
    const QString shown = d.Moment && s.Units.GeneralUnits ? d.Text.left(d.Text.size() - 1) : d.Text;
    const LoadDescriptionPlace place =
        PlaceLoadDescription(s, entry, d, at, e, c.TextWidth(shown), c.TextHeight());
    const QRgb colour = c.Colour(d.Colour);
    SetCanvasPenColour(c.Painter, colour);
    // Descriptions of neighbouring loads that would cover one another, or
    // lie on an arrow or a symbol, are moved to the nearest free row; the
    // exponent keeps its place beside.
    c.LabelNear(place.At.x(), place.At.y(), place.Text, colour, place.Exponent, place.ExponentAt - place.At);
}

int BitmapLoadPainter::ShownScheme() const {
    return s_.Scheme;
}

float BitmapLoadPainter::ArrowScale() const {
    return c_.Store.LoadArrowScale;
}

bool BitmapLoadPainter::LimitLoadScale() const {
    return c_.Store.Options.LimitLoadScale;
}

bool BitmapLoadPainter::XYZ(const TPoint3D& p, QPoint& pixel) const {
    return c_.View.XYZ(p, pixel);
}

void BitmapLoadPainter::Line(QPoint a, QPoint b) {
    SetCanvasPenColour(c_.Painter, c_.Colour(ColourSlot::Loads));
    c_.Line(a, b);
    c_.KeepStroke(a, b, std::max(1, (c_.Painter.pen().width() + 1) / 2));
}

void BitmapLoadPainter::Glyph(TPoint3R& pts, int kind, float size) {
    GlyphContext g(c_.View, c_.Colours, c_.Painter, c_.Raster);
    g.LimitLoadScale = c_.Store.Options.LimitLoadScale;
    g.Figures = c_.FigureBoxes();
    DrawArrowGlyph(g, pts, kind, size);
}

void BitmapLoadPainter::Describe(int i, int j, QPoint at) {
    NumerowanieObciazenALL_opis(c_, i, j, at, s_);
}

void NumerowanieObciazenALL(SceneCanvas& c, ModelStore& store, Uses<MonitorLog, MeshServices> nb,
                            RepaintGate& gate, const LoadLabelSettings& s) {
    BitmapLoadPainter painter(c, s);
    const int result = nb.Get<MeshServices>().DrawSchemeLoads(store, painter);
    store.MeshErrorFlag |= result;
    if (gate.Tag == -1 && store.MeshErrorFlag > 0) {
        if (!nb.Get<MonitorLog>().MonitorVisible()) nb.Get<MonitorLog>().Monitor();
        gate.Tag = 0;
    }
}

} // namespace kelta
