// One bar element in the result picture: colour lines, internal-force
// diagrams with their values, node-result lines, bars drawn with their
// section in the solid view, end markers, and the reactions of boundary
// elements.

#include "results/bar_drawing.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/drawing_colours.h"
#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "results/bar_sign.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/result_canvas.h"
#include "view/view_state.h"

namespace kelta {

namespace {

bool Finite(const TPoint3D& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

double Length(const TPoint3D& p) {
    return std::sqrt(double(p.X) * p.X + double(p.Y) * p.Y + double(p.Z) * p.Z);
}

std::optional<TPoint3D> Unit(const TPoint3D& p) {
    const double l = Length(p);
    if (!(l > 1e-20) || !std::isfinite(l)) return std::nullopt;
    const TPoint3D u = p / l;
    if (!Finite(u)) return std::nullopt;
    return u;
}

QPoint RoundPoint(double x, double y) {
    return {int(num::Round(x)), int(num::Round(y))};
}

} // namespace

TPoint3D TurnByNodeRotation(const TPoint3D& rotation, float scale, const TPoint3D& v) {
    const double tx = std::atan(scale * std::tan(double(rotation.X)));
    const double ty = std::atan(scale * std::tan(double(rotation.Y)));
    const double tz = std::atan(scale * std::tan(double(rotation.Z)));
    // Rz first, then Ry, then Rx: R = Rx Ry Rz applied to v.
    double x = v.X, y = v.Y, z = v.Z;
    double c = std::cos(tz), s = std::sin(tz);
    double x1 = c * x - s * y, y1 = s * x + c * y, z1 = z;
    c = std::cos(ty);
    s = std::sin(ty);
    double x2 = c * x1 + s * z1, y2 = y1, z2 = -s * x1 + c * z1;
    c = std::cos(tx);
    s = std::sin(tx);
    return {float(x2), float(c * y2 - s * z2), float(s * y2 + c * z2)};
}

std::optional<TPoint3D> BarLocalY(const TPoint3D& n1, const TPoint3D& n2, const TPoint3D& n3) {
    TPoint3D u;
    Wektor_Prostopadly_do_Prostej(n1, n2, n3, u);
    return Unit(u);
}

std::optional<TPoint3D> BarLocalZ(const TPoint3D& n1, const TPoint3D& n2, const TPoint3D& n3) {
    TPoint3D abc;
    float d = 0;
    Plaszczyzna(n1, n2, n3, abc, d);
    return Unit(abc);
}

EndValuePlaces EndValueCorners(QPoint p1, QPoint p2) {
    const double dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    double l = std::sqrt(dx * dx + dy * dy);
    if (l == 0) l = 1e-8;
    const double ux = dx / l, uy = dy / l;
    const double m = std::max(l / 50, 1.0);
    const int ox = int(num::Round(10 * m * ux)), oy = int(num::Round(10 * m * uy));
    return {{p1.x() + ox + 5, p1.y() + oy + 5}, {p2.x() - ox + 5, p2.y() - oy + 5}};
}

namespace {

struct BarDrawing {
    PictureContext& pc;
    ElementFigure& e;
    const ModelStore& s;
    QRgb plus, minus, mesh, background, ink;

    BarDrawing(PictureContext& p, ElementFigure& f)
        : pc(p), e(f), s(p.Store), plus(p.Colour(int(ColourSlot::DiagramPlus))),
          minus(p.Colour(int(ColourSlot::DiagramMinus))), mesh(p.Colour(int(ColourSlot::Mesh))),
          background(p.Colour(int(ColourSlot::Background))), ink(p.Switches.LabelFontColour) {}

    const MeshRecord& Record() const { return s.Mesh(e.F); }
    float R11() const { return Record().ElementResults()[0]; }
    int OptionByte() const { return (uint32_t(Record().MaterialWord) >> 24) & 0xFF; }
    // A boundary spring's kind, byte 1 of its material word as the solver
    // input's writer sets it: 1 a support's reaction, 2 an elastic support,
    // 3 a prescribed displacement (its byte 3 stays 0).
    int BoundaryKind() const { return (uint32_t(Record().MaterialWord) >> 8) & 0xFF; }

    void Text(QPoint at, const QString& t) { pc.Canvas.Text(at.x(), at.y(), t, TextFont::Label, ink, background); }

    // The end values go to the picture's labels, which are written after
    // the last figure without covering each other.
    void EndValues(QPoint p1, QPoint p2, float v1, float t2) {
        const EndValuePlaces at = EndValueCorners(p1, p2);
        pc.Buffers.Labels.Add(at.End2, QStringLiteral("  ") + FormatValue(pc, t2), e.Nodes[2], t2);
        pc.Buffers.Labels.Add(at.End1, QStringLiteral("  ") + FormatValue(pc, v1), e.Nodes[1], v1);
    }

    bool Project(const TPoint3D& p, QPoint& q) const { return Finite(p) && pc.View.XYZ(p, q); }

    void ElementMode();
    void Diagram();
    void Fill(const std::array<QPoint, 4>& P, float v1, float v2);
    void NodeMode();
    void SolidBar();
    void Markers();
    void Reaction();
};

void BarDrawing::ElementMode() {
    const int mode = pc.State.ElementColourMode;
    if (mode != 0) {
        if (e.ComponentInSet) {
            FillElementValues(pc, e);
            const float v1 = e.Values[1], t2 = BarTrueValue(e.Values[2], 2);
            pc.Canvas.ValueLine(e.Screen[1], e.Screen[2], v1, t2, mode, s.Counters.ElementMaximum,
                                s.Counters.ElementMinimum);
            if (s.Options.MeshOnMaps) pc.Canvas.MeshOutline(e.F);
            if (pc.State.Palettes.Element.Value) EndValues(e.Screen[1], e.Screen[2], v1, t2);
        } else if (pc.Switches.SolidView && (e.Type < 18 || e.Type > 21)) {
            pc.Canvas.Line(e.Screen[1], e.Screen[2], mesh);
        }
        return;
    }
    if (!e.ComponentInSet || (e.Type >= 18 && e.Type <= 21)) return;
    Diagram();
}

void BarDrawing::Diagram() {
    FillElementValues(pc, e);
    if (s.Options.MeshOnMaps) pc.Canvas.MeshOutline(e.F);
    const int c = s.Counters.ElementComponent;
    const float V1 = e.Values[1], V2 = e.Values[2];
    const double f = DiagramFactor(pc);
    const TPoint3D& A = e.Deformed[1];
    const TPoint3D& B = e.Deformed[2];
    const QPoint& Ap = e.Screen[1];
    const QPoint& Bp = e.Screen[2];
    std::array<QPoint, 4> P;
    if (!pc.State.Palettes.Element.Coor) {
        if (c == 1 || c == 4) {
            const TPoint3D a = pc.View.XYZ_Real(A), b = pc.View.XYZ_Real(B);
            const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
            // A bar seen end-on has no band to draw.
            if (!(std::sqrt(dx * dx + dy * dy) > 1)) return;
            double k;
            if (std::fabs(dy) >= 1)
                k = -dx / dy;
            else
                k = dx != 0 ? -1e6 : 1e6;
            const double nx = 1 / std::sqrt(1 + k * k), ny = k / std::sqrt(1 + k * k);
            const double M2 = -f * V2, M1 = f * V1;
            P[1] = RoundPoint(Bp.x() - nx * M2, Bp.y() - ny * M2);
            P[2] = RoundPoint(Bp.x() + nx * M2, Bp.y() + ny * M2);
            P[0] = RoundPoint(Ap.x() - nx * M1, Ap.y() - ny * M1);
            P[3] = RoundPoint(Ap.x() + nx * M1, Ap.y() + ny * M1);
            e.Override = V1 < 0 ? plus : minus;
        } else if (c == 2 || c == 6 || c == 3 || c == 5) {
            const TPoint3D& n1 = e.Undeformed[1];
            const TPoint3D& n2 = e.Undeformed[2];
            const int o = e.Nodes[3];
            if (o < 1 || !s.HasMeshRecord(o)) return;
            const TPoint3D n3 = s.Mesh(o).Coordinates;
            const bool yAxis = c == 2 || c == 6;
            const std::optional<TPoint3D> axis = yAxis ? BarLocalY(n1, n2, n3) : BarLocalZ(n1, n2, n3);
            if (!axis) return;
            const float scale = s.Counters.DeformationScale;
            TPoint3D u1 = *axis, u2 = *axis;
            if (scale > 1e-7f) {
                u1 = TurnByNodeRotation(e.Rotations[1], scale, *axis);
                u2 = TurnByNodeRotation(e.Rotations[2], scale, *axis);
            }
            const double sign = yAxis ? 1 : -1;
            QPoint p3, p4;
            if (!Project(B + u2 * (-sign * f * V2 / 100), p3) || !Project(A + u1 * (sign * f * V1 / 100), p4)) return;
            P = {Ap, Bp, p3, p4};
        } else {
            return;
        }
    } else {
        if (c < 1 || c > 6) return;
        const int ax = (c - 1) % 3; // 0 X, 1 Y, 2 Z
        const TPoint3D d = e.Undeformed[2] - e.Undeformed[1];
        const double dd[3] = {d.X, d.Y, d.Z};
        double L2 = 0;
        for (int i = 0; i < 3; ++i)
            if (i != ax) L2 += dd[i] * dd[i];
        if (std::sqrt(L2) <= s.Settings.MergePrecision) {
            // The bar lies along the component's axis: a band around it.
            const float S = s.Counters.DeformationScale;
            auto angle = [&](int k) -> double {
                if (S <= 1e-7f) return 0;
                const double r = ax == 2 ? e.Rotations[size_t(k)].X : e.Rotations[size_t(k)].Z;
                const double t = std::atan(std::tan(r) * S);
                return c == 1 || c == 4 ? t : -t;
            };
            auto dir = [&](double t) -> TPoint3D {
                if (ax == 0) return {float(-std::sin(t)), float(std::cos(t)), 0};
                if (ax == 1) return {float(std::cos(t)), float(-std::sin(t)), 0};
                return {0, float(std::cos(t)), float(-std::sin(t))};
            };
            const double M2 = -f * V2 / 200, M1 = f * V1 / 200;
            const TPoint3D d1 = dir(angle(1)), d2 = dir(angle(2));
            if (!Project(A - d1 * M1, P[0]) || !Project(B - d2 * M2, P[1]) || !Project(B + d2 * M2, P[2]) ||
                !Project(A + d1 * M1, P[3]))
                return;
            const double K = dd[ax];
            e.Override = (V1 >= 0 && K >= 0) || (V1 < 0 && K < 0) ? minus : plus;
        } else {
            const double M2 = f * V2 / 100, M1 = -f * V1 / 100;
            TPoint3D off1, off2;
            if (c <= 3) {
                const double sign = c == 2 ? -1 : 1;
                TPoint3D e1;
                if (ax == 0) e1 = {1, 0, 0};
                if (ax == 1) e1 = {0, 1, 0};
                if (ax == 2) e1 = {0, 0, 1};
                off1 = e1 * (sign * M1);
                off2 = e1 * (sign * M2);
            } else {
                TPoint3D ev;
                if (ax == 0) ev = {1, 0, 0};
                if (ax == 1) ev = {0, 1, 0};
                if (ax == 2) ev = {0, 0, 1};
                TPoint3D abc;
                float D = 0;
                Plaszczyzna(A, B, B + ev, abc, D);
                if (ax == 0) abc.X = 0;
                if (ax == 1) abc.Y = 0;
                if (ax == 2) abc.Z = 0;
                const std::optional<TPoint3D> n = Unit(abc);
                if (!n) return;
                off1 = *n * M1;
                off2 = *n * M2;
            }
            QPoint p3, p4;
            if (!Project(B + off2, p3) || !Project(A + off1, p4)) return;
            P = {Ap, Bp, p3, p4};
        }
    }
    Fill(P, V1, V2);
}

void BarDrawing::Fill(const std::array<QPoint, 4>& P, float V1, float V2) {
    AddResultPoint(pc, P[3], V1, e, e.Nodes[1]);
    AddResultPoint(pc, P[2], V2, e, e.Nodes[2]);
    const QPoint Q1 = P[0], Q2 = P[1], Q3 = P[2];
    const bool multi = pc.MultiScheme;
    const QRgb schemeColour = SchemeColour(pc.SchemeOrdinal);
    const float T2 = BarTrueValue(V2, 2);
    auto colourOfV1 = [&] { return e.Override ? *e.Override : (V1 >= 0 ? plus : minus); };
    if (double(V1) * V2 < 0) {
        const QRgb colour = colourOfV1();
        if (multi)
            pc.Canvas.Polygon(P, schemeColour, FillStyle::None, background);
        else
            pc.Canvas.Polygon(P, colour, FillStyle::Hatch, colour);
    } else {
        const double sigma = double(V1) + V2;
        if (std::fabs(sigma) > 1e-7) {
            const double r = V1 / sigma;
            const QPoint Z(Q1.x() + int(num::Round((Q2.x() - Q1.x()) * r)),
                           Q1.y() + int(num::Round((Q2.y() - Q1.y()) * r)));
            const QRgb first = colourOfV1();
            QRgb second = T2 >= 0 ? plus : minus;
            if (e.Override) second = *e.Override == plus ? minus : plus;
            if (multi) {
                pc.Canvas.Line(Z, P[3], schemeColour);
                pc.Canvas.Line(Z, Q3, schemeColour);
            } else {
                const std::array<QPoint, 4> t1{P[0], Z, Z, P[3]};
                pc.Canvas.Polygon(t1, first, FillStyle::Hatch, first);
                const std::array<QPoint, 4> t2{Q2, Z, Z, Q3};
                pc.Canvas.Polygon(t2, second, FillStyle::Hatch, second);
            }
        }
    }
    if (pc.State.Palettes.Element.Value) EndValues(Q1, Q2, V1, T2);
}

void BarDrawing::NodeMode() {
    const int mode = pc.State.NodeColourMode;
    const bool chosen = s.Counters.NodeComponent > 0;
    // "Value" writes the chosen component at the corners over the map and
    // over the deformed shape alike.
    if (chosen && (mode != 0 || pc.State.Palettes.Node.Value)) FillElementValues(pc, e);
    if (chosen && pc.State.Palettes.Node.Value)
        for (int k = 1; k <= e.Corners; ++k)
            pc.Buffers.Labels.Add(e.Screen[size_t(k)] + QPoint(5, 0), FormatValue(pc, e.Values[size_t(k)]),
                                  e.Nodes[size_t(k)], e.Values[size_t(k)]);
    if (mode != 0 && chosen) {
        pc.Canvas.ValueLine(e.Screen[1], e.Screen[2], e.Values[1], e.Values[2], mode, s.Counters.NodeMaximum,
                            s.Counters.NodeMinimum);
        if (s.Options.MeshOnMaps) pc.Canvas.MeshOutline(e.F);
    } else if (pc.Switches.SolidView && pc.Switches.Widok3D) {
        SolidBar();
    } else if (e.Type != 19) {
        pc.Canvas.Line(e.Screen[1], e.Screen[2], mesh);
    }
    Markers();
}

void BarDrawing::SolidBar() {
    ModelStore& store = pc.Store;
    // The character after "xd" of the section text (or its second character)
    // tells a double profile.
    int digit = -1;
    const int section = Record().Section;
    if (section >= 1 && section <= store.Register.Count) {
        const QString text = store.Register.Entry(section).Cells[9];
        const int at = text.indexOf(QStringLiteral("xd"));
        const int i = at >= 0 ? at + 2 : 1;
        if (i < text.size() && text[i].isDigit()) digit = text[i].digitValue();
    }
    // The faces are shaded from the brush (p, p, 0) and outlined in the line colour.
    const SolidPlainColours plain{qRgb(e.Shade, e.Shade, 0), pc.Colour(int(ColourSlot::Lines))};
    bool drawn = pc.Solid.Widok3D(store, e.F, {}, 0, 0, 0, false, plain);
    if (digit > 0) {
        if (drawn)
            pc.Solid.Widok3D(store, e.F, {}, 0, 0, 0, true, plain);
        else
            drawn = pc.Solid.Widok3D(store, e.F, {}, 0, 0, 0, true, plain);
    }
    if (drawn) return;
    // A support spring is no member of the structure: the solid view never
    // draws it as a bar (its reaction has a symbol of its own).
    if (e.Type == 19) return;
    int width = 5;
    if (pc.Switches.GeneralUnits) {
        const int o = Record().SourceObject;
        if (o >= 1 && o <= store.Header.N && store.HasObjectRecord(o)) {
            const int m = std::as_const(store).Obj(o).Material;
            if (m >= 1 && m <= store.Register.Count) {
                const QString cell = store.Register.Entry(m).Cells[0];
                if (cell == QStringLiteral("1EJ")) width = 3;
                if (cell == QStringLiteral("2EJ")) width = 5;
                if (cell == QStringLiteral("3EJ")) width = 7;
            }
        }
    }
    pc.Canvas.Line(e.Screen[1], e.Screen[2], pc.Colour(int(ColourSlot::Lines)), width);
}

void BarDrawing::Markers() {
    const int t = e.Type;
    if (t == 1 || t == 18 || t == 21) {
        if (!pc.Switches.ShowSupports && !((t == 18 || t == 21) && R11() != 0)) return;
        const QPoint& a = e.Screen[1];
        const QPoint& b = e.Screen[2];
        const QPoint at = OptionByte() == 1 || t == 1 ? QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2) : b;
        pc.Canvas.Dot(at, 2, mesh);
    } else if (t != 19) {
        pc.Canvas.Dot(e.Screen[1], 2, mesh);
        pc.Canvas.Dot(e.Screen[2], 2, mesh);
    }
}

void BarDrawing::Reaction() {
    if (e.Type != 19 || !pc.Switches.ShowSupports || pc.Switches.SolidView || BoundaryKind() != 1) return;
    const float R = R11();
    if (R == 0) return;
    const bool force = (Record().MaterialWord & 0xFF) == 0;
    TPoint3R pts;
    TPoint3D a = e.Deformed[1], b = e.Deformed[2];
    if (R > 0)
        std::swap(a, b);
    else if (!force)
        b = a, a = e.Deformed[1] * 2.0 - e.Deformed[2];
    pts[1] = a;
    pts[2] = b;
    const float viewScale = s.Header.Scale;
    pc.Canvas.ArrowGlyph(pts, force ? 8 : 10, viewScale != 0 ? 5 / viewScale : 0);
    const double limited = std::fabs(R) < s.Options.ZeroThreshold ? 0.0 : std::fabs(double(R));
    const QString number = FormatValue6(pc, limited);
    QString text;
    if (force)
        text = QStringLiteral("R=") + number + QStringLiteral(" ") + pc.Switches.ForceUnit;
    else if (pc.Switches.GeneralUnits)
        text = QStringLiteral("M=") + number + QStringLiteral(" qL");
    else
        text = QStringLiteral("M=") + number + QStringLiteral(" ") + pc.Switches.ForceUnit + pc.Switches.LengthUnit;
    if (!pc.Switches.ReactionValues || !s.ResultsLoaded) return;
    // The reaction's value is one of the picture's labels: written with the
    // bars' values, clear of them, so that no force is read off a reaction
    // written over it (nor the reverse).
    if (force) {
        const QPoint at((e.Screen[1].x() + e.Screen[2].x()) / 2 + 3, (e.Screen[1].y() + e.Screen[2].y()) / 2 + 2);
        pc.Buffers.Labels.Add(at, text, 0, std::fabs(double(R)));
        return;
    }
    QPoint q;
    if (!Project(pts[13], q)) return;
    const QPoint at = q + QPoint(3, 2);
    if (!pc.Switches.GeneralUnits) {
        pc.Buffers.Labels.Add(at, text, 0, std::fabs(double(R)));
        return;
    }
    Text(at, text);
    {
        const QSize size = pc.Canvas.TextSize(text, TextFont::Label);
        const int y = at.y() - size.height() / 2 + (R > 0 ? 3 : -3);
        Text(QPoint(at.x() + size.width(), y), QStringLiteral("2"));
    }
}

} // namespace

void DrawBarElement(PictureContext& pc, ElementFigure& e) {
    BarDrawing d(pc, e);
    if (pc.State.NodeMode)
        d.NodeMode();
    else
        d.ElementMode();
    d.Reaction();
}

} // namespace kelta
