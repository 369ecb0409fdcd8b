// The load generators in their drawing mode: the same walk over surfaces,
// lines and points as the generation, for the loads of the shown scheme
// only, handing arrows, lines, glyphs and descriptions to the view's
// painter. Nothing is written into the store: the walk works on positions
// and appends no temporary objects.

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "mesh/load_generation.h"
#include "mesh/mesh_run.h"
#include "mesh/nodal_entries.h"
#include "mesh/nodal_load_generators.h"
#include "view/glyphs.h"
#include "view/load_painter.h"

namespace kelta {

namespace {

enum WarningKind { NotAttachedToPoint = 1, NotAttachedToLine = 10 };

// Below this the largest load value draws nothing (it divides every arrow).
constexpr double SmallestLoadScale = 1e-6;
// Screen limits of the arrows in pixels.
constexpr double LineArrowLimit = 100;
constexpr double KeywordArrowLimit = 200;

TPoint3D AxisOf(int c) {
    switch ((c - 1) % 3) {
    case 0:
        return {1, 0, 0};
    case 1:
        return {0, 1, 0};
    default:
        return {0, 0, 1};
    }
}

double Length(const TPoint3D& v) {
    return std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
}

double Projected(const TPoint3D& d, int c) {
    switch ((c - 1) % 3) {
    case 0:
        return std::sqrt(double(d.Y) * d.Y + double(d.Z) * d.Z);
    case 1:
        return std::sqrt(double(d.X) * d.X + double(d.Z) * d.Z);
    default:
        return std::sqrt(double(d.X) * d.X + double(d.Y) * d.Y);
    }
}

class LoadDrawing {
  public:
    LoadDrawing(LoadRun& lr, LoadPainter& painter)
        : lr_(lr), s_(lr.S), p_(painter), scheme_(painter.ShownScheme()), arrowScale_(painter.ArrowScale()),
          limit_(painter.LimitLoadScale() ? 150.0 : double(UnlimitedGlyphLength)) {
        diag_ = Length(s_.Header.ExtentMax - s_.Header.ExtentMin);
        viewScale_ = s_.Header.Scale > 0 ? double(s_.Header.Scale) : 1.0;
        glyphSize_ = float(5.0 / viewScale_);
        Pnts3D_Create(pts_);
        Pnts3D_Create(division_);
    }
    ~LoadDrawing() {
        Pnts3D_Free(pts_);
        Pnts3D_Free(division_);
    }

    int Surfaces();
    int Lines();
    int Points(int first, int last);

  private:
    int Count() const { return std::min(s_.Register.Count, RegisterSize); }

    // The filter of lines and surfaces: on the model (or with results) only
    // objects of the visible groups, and only while the model is shown.
    bool Visible(const ModelObject& o) const {
        if (s_.Settings.MeshView && !s_.ResultsLoaded) return true;
        return InAny(o.Groups, s_.Settings.VisibleGroups) && (s_.ResultsLoaded || s_.Settings.ModelView);
    }
    bool PointVisible(const ModelObject& o) const {
        return (s_.Settings.MeshView && !s_.ResultsLoaded) || InAny(o.Groups, s_.Settings.VisibleGroups);
    }

    // ParametryObc: entry n is a load of the shown scheme attached to the object.
    bool Shown(int object, int n) const {
        const RegisterEntry& e = s_.Register.Entry(n);
        if (e.Group != 3 || (e.Kind >= 9 && e.Kind <= 13)) return false;
        return std::as_const(s_).Obj(object).Registers.Contains(n - 1) && lr_.Integer(n, 1) == scheme_;
    }

    // The largest absolute value of cell c of entry n, 0 when it does not read.
    double Magnitude(int n, int c) const {
        const auto v = lr_.Number(n, c);
        return v ? std::fabs(*v) : 0.0;
    }

    // The tail moved towards the tip so that the arrow is at most `limit`
    // pixels long on the screen.
    TPoint3D Limited(const TPoint3D& tail, const TPoint3D& tip, double limit) const {
        const TPoint3D v = tail - tip;
        const double len = Length(v);
        if (len == 0) return tail;
        // Measure a step of about 1000 pixels, so that the pixels' rounding
        // hardly matters and a far tail is never projected itself.
        const double h = std::min(len, 1000.0 / viewScale_);
        QPoint a, b;
        if (!p_.XYZ(tip, a) || !p_.XYZ(tip + v * float(h / len), b)) return tail;
        const double px = std::hypot(double(b.x() - a.x()), double(b.y() - a.y())) / h * len;
        if (px <= limit) return tail;
        return tip + v * float(limit / px);
    }

    void Glyph(const TPoint3D& tail, const TPoint3D& tip, int kind, float size) {
        if (Length(tail - tip) == 0) return;
        Pnts3D_Add(pts_, 1, tail);
        Pnts3D_Add(pts_, 2, tip);
        p_.Glyph(pts_, kind, size);
    }
    void Mark(const TPoint3D& at, int kind) {
        Pnts3D_Add(pts_, 1, at);
        Pnts3D_Add(pts_, 2, at);
        p_.Glyph(pts_, kind, glyphSize_);
    }
    void Describe(int object, int n, const TPoint3D& at) {
        QPoint px;
        if (p_.XYZ(at, px)) p_.Describe(object, n - 1, px);
    }

    int PointLoad(const TPoint3D& at, int n, double M);
    int Segment(int line, int numABC, int n, const TPoint3D& a, const TPoint3D& b, double maxF, bool first);
    int Walk(int line, int numABC, int n, int d, double maxF);
    void LineNotAttached(int n, int line) {
        lr_.Warn(NotAttachedToLine, n, line,
                 QStringLiteral("OSTRZEŻENIE: Obciążenie %1 nie przydzielone dla linii %2").arg(lr_.Name(n)).arg(line),
                 QStringLiteral("WARNING: Load %1 not attached for line %2").arg(lr_.Name(n)).arg(line));
    }

    LoadRun& lr_;
    ModelStore& s_;
    LoadPainter& p_;
    const int scheme_;
    const float arrowScale_;
    const double limit_;
    double diag_ = 0, viewScale_ = 1;
    float glyphSize_ = 1;
    TPoint3R pts_, division_;
};

// GenerujObciazeniaWezlowe_1element drawing: entry n as a load of a point
// at `at`; M is the largest value the arrows are scaled by.
int LoadDrawing::PointLoad(const TPoint3D& at, int n, double M) {
    const RegisterEntry& e = s_.Register.Entry(n);
    if (e.Kind == 8) {
        Mark(at, GlyphMass);
        return 0;
    }
    const auto value = lr_.Number(n, 2);
    if (!value) return 2;
    const double length = double(arrowScale_) * *value * diag_ / 10 / M;
    const std::vector<int> comps = LoadComponents(e.Cells[3]);
    for (int c : comps) {
        const bool moment = c >= 4;
        const TPoint3D tail = at - AxisOf(c) * float(moment ? length / 2 : length);
        Glyph(Limited(tail, at, limit_), at, moment ? GlyphMoment : GlyphForce, glyphSize_);
    }
    if (!comps.empty()) return 0;
    TPoint3D d;
    if (!PointLoadDirection(lr_, n, at, d)) return 2;
    const int kind = LoadKindKeyword(e.Cells[3]);
    const bool moment = kind == 3 || kind == 4 || kind == 6;
    const TPoint3D tail = at - d * float(kind == 4 || kind == 6 ? length / 4 : length);
    Glyph(Limited(tail, at, std::min(KeywordArrowLimit, limit_)), at, moment ? GlyphMoment : GlyphForce, glyphSize_);
    return 0;
}

// GenerujObciazeniaNaLiniach_1element drawing: entry n between the
// positions a and b of line `line` (an edge of surface numABC, or 0).
int LoadDrawing::Segment(int line, int numABC, int n, const TPoint3D& a, const TPoint3D& b, double maxF,
                         bool first) {
    const RegisterEntry& e = s_.Register.Entry(n);
    const SegmentLoad seg = OneSegment(lr_, line, numABC, n, a, b, 1);
    if (e.Kind == 5) {
        if (numABC == 0 && first) Mark(std::as_const(s_).Obj(line).Point, GlyphTemperature);
        return seg.Status;
    }
    const bool trapezoid = e.Kind == 3;
    const QString keyword = e.Cells[size_t(trapezoid ? 6 : 3)];
    const std::vector<int> comps = LoadComponents(keyword);
    // A surface's edge only shows its load: its own loaded length does not
    // matter there.
    const int status = numABC && seg.ShortLength ? 0 : seg.Status;
    if (!seg.Valued || (seg.Status && !seg.ShortLength && !seg.Keyword)) return 2;
    const TPoint3D ends[2] = {a, b};
    double arrow[2];
    for (int k = 0; k < 2; ++k)
        arrow[k] = -double(arrowScale_) * (seg.Intensity[size_t(k)] / 2) * diag_ / 10 / maxF;
    const bool heads = e.Kind == 2 || e.Kind == 3;
    const double loaded = Length(b - a);

    // Arrows at both ends along the directions, tails joined by a line.
    auto draw = [&](const TPoint3D d[2], bool join, bool moment, double L) {
        TPoint3D tails[2];
        for (int k = 0; k < 2; ++k)
            tails[k] = Limited(ends[k] + d[k] * float(arrow[k]), ends[k], LineArrowLimit);
        QPoint t0, t1;
        if (join && p_.XYZ(tails[0], t0) && p_.XYZ(tails[1], t1)) p_.Line(t0, t1);
        if (!heads) return;
        for (int k = 0; k < 2; ++k) {
            const double size = trapezoid ? std::fabs(arrow[k]) / 2 : std::fabs(arrow[k]) * L / 2;
            Glyph(tails[k], ends[k], moment ? GlyphMomentShort : GlyphForceShort,
                  float(std::min(double(glyphSize_), size)));
        }
    };
    if (seg.Keyword) {
        const TPoint3D d[2] = {seg.Dir[0], seg.Dir[1]};
        draw(d, true, seg.First >= 4, loaded);
        return status;
    }
    // "trans" and "rotate" name three axes: the arrows have no length.
    const bool single = comps.size() == 1;
    const bool forceWord = keyword == QLatin1String("x") || keyword == QLatin1String("y") ||
                           keyword == QLatin1String("z");
    for (int c : comps) {
        const TPoint3D axis = single ? AxisOf(c) : TPoint3D{};
        const TPoint3D d[2] = {axis, axis};
        draw(d, trapezoid || forceWord, c >= 4, trapezoid ? loaded : Projected(b - a, c));
        if (!single) break;
    }
    return status;
}

// The drawing walk over the division points 1..d of a line (in division_):
// on a line seen small, segments are drawn together.
int LoadDrawing::Walk(int line, int numABC, int n, int d, double maxF) {
    QPoint first, last;
    double Lpx = 0;
    if (p_.XYZ(Pnts3D_Get(division_, 1), first) && p_.XYZ(Pnts3D_Get(division_, d), last))
        Lpx = std::hypot(double(last.x() - first.x()), double(last.y() - first.y()));
    int u = 1;
    if (double(s_.Settings.MergePrecision) < Lpx && d >= 2) u = std::max(1L, std::lrint(20.0 / (Lpx * d)));
    int status = 0;
    TPoint3D T1 = Pnts3D_Get(division_, 1);
    for (int k = 2; k <= d; ++k) {
        if (k % u != 0 && k != 2 && k != d) continue;
        const TPoint3D T2 = Pnts3D_Get(division_, k);
        status |= Segment(line, numABC, n, T1, T2, maxF, k == 2);
        T1 = T2;
    }
    return status ? 2 : 0;
}

int LoadDrawing::Surfaces() {
    const int count = Count(), N = s_.Header.N;
    // Scaled by the largest value of every scheme.
    double maxF = 0;
    if (scheme_ > 0)
        for (int i = 1; i <= N; ++i) {
            const ModelObject& o = std::as_const(s_).Obj(i);
            if (o.Kind != KindSurface || !Visible(o)) continue;
            ForEachEntry(o.Registers, [&](int n) {
                if (n > count) return;
                const RegisterEntry& e = s_.Register.Entry(n);
                if (e.Group != 3 || e.Kind < 2 || e.Kind > 4) return;
                maxF = std::max(maxF, Magnitude(n, 2));
                if (e.Kind == 3) maxF = std::max(maxF, Magnitude(n, 4));
            });
        }
    if (maxF < SmallestLoadScale) return 0;
    int status = 0;
    for (int i = 1; i <= N; ++i) {
        const ModelObject& o = std::as_const(s_).Obj(i);
        if (o.Kind != KindSurface || !Visible(o)) continue;
        ForEachEntry(o.Registers, [&](int n) {
            if (n > count || !Shown(i, n)) return;
            const RegisterEntry& e = s_.Register.Entry(n);
            if (e.Kind < 2 || e.Kind > 5) return;
            if (e.Kind == 4) {
                status |= PointLoad(o.Point, n, maxF);
            } else if (e.Kind == 5) {
                Mark(o.Point, GlyphTemperature);
            } else {
                // Along the edge lines, each with the surface as the
                // trapezoid's reference.
                for (int k = 1; k <= o.Len(2); ++k) {
                    const int L = o.Ref(2, k);
                    if (!lr_.IsObject(L, KindLine)) {
                        status = 2;
                        continue;
                    }
                    int d = 0;
                    Punkty_Wielolinia_podzial(s_, L, d, division_);
                    if (d < 1) {
                        status = 2;
                        continue;
                    }
                    status |= Walk(L, i, n, d, maxF);
                }
            }
            Describe(i, n, o.Point);
        });
    }
    return status ? 2 : 0;
}

int LoadDrawing::Lines() {
    const int count = Count(), N = s_.Header.N;
    auto eligible = [&](const ModelObject& o) { return o.Kind == KindLine && o.Len(2) == 1 && Visible(o); };
    double maxF = 0;
    if (scheme_ > 0)
        for (int i = 1; i <= N; ++i) {
            const ModelObject& o = std::as_const(s_).Obj(i);
            if (!eligible(o)) continue;
            ForEachEntry(o.Registers, [&](int n) {
                if (n > count) return;
                const RegisterEntry& e = s_.Register.Entry(n);
                if (e.Group != 3 || e.Kind < 2 || e.Kind > 4 || lr_.Integer(n, 1) != scheme_) return;
                maxF = std::max(maxF, Magnitude(n, 2));
                if (e.Kind == 3) maxF = std::max(maxF, Magnitude(n, 4));
            });
        }
    if (maxF < SmallestLoadScale) return 0;
    lr_.Status = 0;
    for (int i = 1; i <= N; ++i) {
        const ModelObject& o = std::as_const(s_).Obj(i);
        if (!eligible(o)) continue;
        int d = -1;
        ForEachEntry(o.Registers, [&](int n) {
            if (n > count || !Shown(i, n)) return;
            const RegisterEntry& e = s_.Register.Entry(n);
            if (e.Kind < 2 || e.Kind > 5) return;
            if (d < 0) {
                d = 0;
                Punkty_Wielolinia_podzial(s_, i, d, division_);
            }
            if (d < 1) return LineNotAttached(n, i);
            const int status = e.Kind == 4 ? PointLoad(o.Point, n, maxF) : Walk(i, 0, n, d, maxF);
            if (status) LineNotAttached(n, i);
            Describe(i, n, o.Point);
        });
    }
    return lr_.Status;
}

int LoadDrawing::Points(int first, int last) {
    const int count = Count(), N = s_.Header.N;
    if (scheme_ <= 0) return 0;
    // Point forces of the shown scheme scale the arrows; never below the
    // smallest scale, so that masses and displacements alone are drawn.
    double M = SmallestLoadScale;
    for (int i = 1; i <= N; ++i) {
        const ModelObject& o = std::as_const(s_).Obj(i);
        if (o.Kind != KindPoint) continue;
        ForEachEntry(o.Registers, [&](int n) {
            if (n > count) return;
            const RegisterEntry& e = s_.Register.Entry(n);
            if (e.Group == 3 && e.Kind == 1 && lr_.Integer(n, 1) == scheme_) M = std::max(M, Magnitude(n, 2));
        });
    }
    lr_.Status = 0;
    for (int i = std::max(1, first); i <= std::min(last, N); ++i) {
        const ModelObject& o = std::as_const(s_).Obj(i);
        if (o.Kind != KindPoint || !PointVisible(o)) continue;
        ForEachEntry(o.Registers, [&](int n) {
            if (n > count || !Shown(i, n)) return;
            const RegisterEntry& e = s_.Register.Entry(n);
            if (e.Kind != 1 && e.Kind != 6 && e.Kind != 8) return;
            if (PointLoad(o.Point, n, M))
                lr_.Warn(NotAttachedToPoint, n, i,
                         QStringLiteral("OSTRZEŻENIE: Siłę %1 nie przydzielone dla punktu %2").arg(lr_.Name(n)).arg(i),
                         QStringLiteral("WARNING: Force %1 not attached for point %2").arg(lr_.Name(n)).arg(i));
            Describe(i, n, o.Point);
        });
    }
    return lr_.Status;
}

} // namespace

int DrawShownSchemeLoads(ModelStore& store, NodalLoadGeneratorsUses nb, LoadPainter& painter) {
    if (store.Register.Count <= 0) return 0;
    MeshRun run(store, nb, false);
    LoadRun lr(run);
    lr.Drawing = true;
    LoadDrawing drawing(lr, painter);
    int result = drawing.Surfaces();
    result |= drawing.Lines();
    result |= drawing.Points(1, store.Header.N);
    return result;
}

} // namespace kelta
