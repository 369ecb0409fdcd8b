// The raster primitives: each samples a line or a face point by point in
// screen space, interpolating depth and value with the same weights, and
// writes single pixels of the off-screen bitmap under the depth buffer's test.

#include <algorithm>
#include <cmath>

#include "core/model_store.h"
#include "view/raster.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr double Pi = 3.14159265358979323846;
// A line whose length cannot be computed is sampled this many times.
constexpr int UnknownLengthSamples = 10000;
// No primitive takes more samples than this along one direction: a segment
// reaching far beyond the screen (the unguarded projection of a zoomed view)
// would otherwise keep the window busy for minutes.
constexpr double MaxSamples = 1 << 22;

// Round to nearest, halves to even, for pixel numbers; false when the value
// is not a number or far beyond any bitmap.
inline bool PixelOf(double v, int& p) {
    if (!(std::fabs(v) < 1e9)) return false;
    p = int(RoundHalfEven(v));
    return true;
}

inline int RoundCount(double v) {
    if (!std::isfinite(v)) return UnknownLengthSamples;
    return int(RoundHalfEven(std::min(v, MaxSamples)));
}

// std::hypot of small whole-pixel differences, the sides of the small faces
// of a fine map, from a table of its own values: the same lengths without
// the library call.
constexpr int HypotTableSize = 64;
const double* HypotTable() {
    static const std::vector<double> table = [] {
        std::vector<double> t(size_t(HypotTableSize * HypotTableSize));
        for (int i = 0; i < HypotTableSize; ++i)
            for (int j = 0; j < HypotTableSize; ++j)
                t[size_t(i * HypotTableSize + j)] = std::hypot(double(i), double(j));
        return t;
    }();
    return table.data();
}

inline double Dist(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    if (std::fabs(dx) < HypotTableSize && std::fabs(dy) < HypotTableSize) {
        const int ix = int(dx), iy = int(dy);
        if (ix == dx && iy == dy) {
            static const double* table = HypotTable();
            return table[std::abs(ix) * HypotTableSize + std::abs(iy)];
        }
    }
    return std::hypot(dx, dy);
}

// Sample k of n along -1..1: m = k.(2/n) - 1.
inline double Param(int k, int n) {
    return k * (2.0 / n) - 1;
}

// The parameter grid of a quadrilateral: corners 0..3 with the bilinear
// weights, a and b running -1..1 in n1 and n2 steps.
struct QuadWeights {
    double w[4];
    bool border;
};

template <typename F> void ForEachQuadSample(int n1, int n2, F&& f) {
    for (int kb = 0; kb <= n2; ++kb) {
        const double b = Param(kb, n2);
        for (int ka = 0; ka <= n1; ++ka) {
            const double a = Param(ka, n1);
            QuadWeights q{
                {(1 - a) * (1 - b) / 4, (1 + a) * (1 - b) / 4, (1 + a) * (1 + b) / 4, (1 - a) * (1 + b) / 4},
                ka == 0 || ka == n1 || kb == 0 || kb == n2};
            f(q);
        }
    }
}

// Triangle types of the element type table.
inline bool IsTriangleType(int type) {
    return type == 3 || type == 5 || type == 7;
}

// The disc painted for one sample of a thick value line: half-widths of its
// rows dy = -4..4 around the centre.
constexpr int DiscHalfWidth[9] = {1, 3, 3, 4, 4, 4, 3, 3, 1};

void PaintDisc(OffscreenBitmap& bm, int x, int y, QRgb c) {
    for (int dy = -4; dy <= 4; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= bm.Height()) continue;
        const int hw = DiscHalfWidth[dy + 4];
        const int x0 = std::max(x - hw, 0), x1 = std::min(x + hw, bm.Width() - 1);
        QRgb* row = reinterpret_cast<QRgb*>(bm.Image().scanLine(yy));
        for (int xx = x0; xx <= x1; ++xx)
            row[xx] = c;
    }
}

} // namespace

void DrawDepthTestedLine(RasterTarget& t, QPointF a, QPointF b, double vA, double vB, int mode, double vmin,
                         double vmax) {
    if (std::fabs(vmin) + std::fabs(vmax) < 1e-20) return;
    const int n = RoundCount(1.41 * Dist(a.x(), a.y(), b.x(), b.y()) + 1);
    if (n <= 0) return;
    DepthBuffer& buf = t.Buffer;
    // The pen keeps its colour where a mode gives none; every call starts
    // with the mesh colour the previous one left it in.
    QRgb pen = t.MeshColour;
    for (int k = 0; k <= n; ++k) {
        const double m = Param(k, n), wA = (1 - m) / 2, wB = (1 + m) / 2;
        int x, y;
        if (!PixelOf(wA * a.x() + wB * b.x(), x) || !PixelOf(wA * a.y() + wB * b.y(), y)) continue;
        if (x < 4 || x > buf.Width() - 4 || y < 4 || y > buf.Height() - 4) continue;
        if (buf.Level(x, y) != DepthBuffer::NoLevel) continue;
        // The value blends the two end values with positive weights.
        const int level = ValueLevel(wA * vA + wB * vB, vmin, vmax);
        // Only entries still free take the level, so the blocks of a line
        // painted before stay as they were where a later line crosses them.
        for (int yy = y - 3; yy <= y + 3; ++yy)
            for (int xx = x - 3; xx <= x + 3; ++xx)
                if (buf.Level(xx, yy) == DepthBuffer::NoLevel) buf.Level(xx, yy) = int16_t(level);
        if (auto c = LevelColour(level, mode)) pen = *c;
        PaintDisc(t.Bitmap, x, y, pen);
    }
}

void DrawPixelTestedLine(RasterTarget& t, QPointF a, QPointF b, QRgb colour, float z) {
    const int n = RoundCount(Dist(a.x(), a.y(), b.x(), b.y()) + 1);
    if (n <= 0) return;
    DepthBuffer& buf = t.Buffer;
    for (int k = n; k >= 0; --k) {
        const double m = Param(k, n), wA = (1 - m) / 2, wB = (1 + m) / 2;
        int x, y;
        if (!PixelOf(wA * a.x() + wB * b.x(), x) || !PixelOf(wA * a.y() + wB * b.y(), y)) continue;
        if (!buf.Inside(x, y) || buf.Depth(x, y) < z) continue;
        buf.Depth(x, y) = z;
        t.Bitmap.SetPixel(x, y, colour);
    }
}

void DrawSegment3D(RasterTarget& t, const TPoint3D& pa, const TPoint3D& pb, QRgb colour, bool arrow) {
    const TPoint3D sa = t.View.XYZ_Real(pa), sb = t.View.XYZ_Real(pb);
    const double da = t.View.EyeDistance(pa), db = t.View.EyeDistance(pb);
    const double margin = 15.0 * t.View.Store().Settings.MergePrecision;
    double arrowX = std::nearbyint(sb.X), arrowY = std::nearbyint(sb.Y), arrowDepth = db;
    const int n = RoundCount(Dist(sa.X, sa.Y, sb.X, sb.Y) + 1);
    if (n <= 0) return;
    DepthBuffer& buf = t.Buffer;
    bool leading = true; // still in the hidden run that starts at Sb
    int hiddenLead = 0;
    for (int k = n; k >= 0; --k) {
        const double m = Param(k, n), wa = (1 - m) / 2, wb = (1 + m) / 2;
        int x, y;
        if (!PixelOf(wa * sa.X + wb * sb.X, x) || !PixelOf(wa * sa.Y + wb * sb.Y, y)) continue;
        if (!buf.Inside(x, y)) continue;
        // Depths are compared as they are stored, in single precision, so that
        // a face drawn twice at the same place ties exactly.
        const float d = float(wa * da + wb * db);
        const bool sameColour = t.Bitmap.Contains(x, y) && t.Bitmap.Pixel(x, y) == (colour | 0xFF000000u);
        if (d < buf.Depth(x, y) - margin || sameColour) {
            buf.Depth(x, y) = d;
            t.Bitmap.SetPixel(x, y, colour);
            leading = false;
        } else if (leading) {
            ++hiddenLead;
            arrowX = x;
            arrowY = y;
            arrowDepth = d;
        }
    }
    const int j = n - hiddenLead;
    if (!arrow || !(1 < j && j < n)) return;
    const double dx = double(sb.X) - sa.X, dy = double(sb.Y) - sa.Y;
    double theta;
    if (dx == 0) {
        theta = sa.Y >= sb.Y ? 3 * Pi / 2 : Pi / 2;
    } else {
        theta = std::atan(dy / dx);
        if (dx < 0) theta += Pi;
        if (theta < 0) theta += 2 * Pi;
    }
    for (double side : {-25.0, 25.0}) {
        const double th = theta + side * Pi / 180;
        const QPointF from(arrowX, arrowY);
        const QPointF to(arrowX - std::nearbyint(11.11 * std::cos(th)),
                         arrowY - std::nearbyint(11.11 * std::sin(th)));
        DrawPixelTestedLine(t, from, to, t.LoadsColour, float(arrowDepth));
    }
}

namespace {

enum class FaceKind { Quad, Triangle1, Triangle2 };

// The weights of the corners at the parameters (a, b) in -1..1; false where a
// first-order triangle has no point.
template <FaceKind K> inline bool FaceWeights(double a, double b, double* w) {
    if constexpr (K == FaceKind::Quad) {
        w[0] = (1 - a) * (1 - b) / 4;
        w[1] = (1 + a) * (1 - b) / 4;
        w[2] = (1 + a) * (1 + b) / 4;
        w[3] = (1 - a) * (1 + b) / 4;
    } else if constexpr (K == FaceKind::Triangle1) {
        w[0] = -(a + b) / 2;
        w[1] = (1 + a) / 2;
        w[2] = (1 + b) / 2;
        if (w[0] < 0) return false;
    } else {
        w[0] = (a + b) * (a + b + 1) / 2;
        w[1] = a * (a + 1) / 2;
        w[2] = b * (b + 1) / 2;
    }
    return true;
}

// Two doubles worked on together, lane by lane: each lane's sums and
// products are the very operations of the scalar rule, so the results are
// the same to the bit.
using DoublePair = double __attribute__((vector_size(16)));

// One face's samples: each is placed, depth-tested and written straight into
// the buffer and the bitmap's rows. The arithmetic is the sampling rule's,
// step for step, so the pixels and levels are those of the rule. The place
// and the depth with the value are each found for x and y (depth and value)
// together; the level step and the level colours once for the face.

template <FaceKind K> struct FaceSampler {
    static constexpr int N = K == FaceKind::Quad ? 4 : 3;
    // Per corner: its screen point (x, y), and its depth and value.
    DoublePair XY[4], DV[4];
    DepthBuffer& Buf;
    // The buffer's entries, row by row (Width + 1 a row), and the bitmap's.
    int16_t* Levels;
    float* Depths;
    qsizetype BufStride;
    QRgb* Bits;
    qsizetype Stride;
    int BitmapW, BitmapH;
    double Vmin, Vmax;
    int Mode;
    bool Borders;
    QRgb MeshColour;
    // ValueLevel's step of the range, found once; a range of zero width
    // gives every sample level 1.
    bool FlatRange;
    double LevelStep;
    LevelColours Colours;
    int LastX = -1, LastY = -1;

    inline void Put(int x, int y, QRgb c) const {
        if (x < BitmapW && y < BitmapH) Bits[qsizetype(y) * Stride + x] = c;
    }
    inline void operator()(double a, double b, bool border) {
        double w[4];
        if (!FaceWeights<K>(a, b, w)) return;
        // The place first: most samples of a small face fall on a pixel
        // just painted or already nearer, and need no depth or value.
        DoublePair s = {0, 0};
        for (int i = 0; i < N; ++i)
            s += DoublePair{w[i], w[i]} * XY[i];
        int x, y;
        if (!PixelOf(s[0], x) || !PixelOf(s[1], y) || !Buf.Inside(x, y)) return;
        if (x == LastX && y == LastY) return;
        DoublePair dv = {0, 0};
        for (int i = 0; i < N; ++i)
            dv += DoublePair{w[i], w[i]} * DV[i];
        const float df = float(dv[0]);
        const qsizetype at = qsizetype(y) * BufStride + x;
        int16_t& level = Levels[at];
        float& depth = Depths[at];
        if (level != DepthBuffer::NoLevel && !(depth > df)) return;
        LastX = x;
        LastY = y;
        depth = df;
        const double val = dv[1];
        const int l = FlatRange ? 1 : ValueLevelOfStep(val, Vmin, LevelStep);
        level = int16_t(l);
        if (auto c = Colours(l)) Put(x, y, *c);
        if (Borders && border) Put(x, y, MeshColour);
    }
};

// Samples the part a0..a1, b0..b1 of the parameter square in n1 x n2 steps;
// the border is where a or b reaches -1 or 1.
template <typename S> void SampleRange(S& sample, double a0, double a1, double b0, double b1, int n1, int n2) {
    const bool wholeA = a0 == -1 && a1 == 1, wholeB = b0 == -1 && b1 == 1;
    // Param's steps, found once: k * step - 1 is Param(k, n) to the bit.
    const double stepA = 2.0 / n1, stepB = 2.0 / n2;
    for (int kb = 0; kb <= n2; ++kb) {
        // The whole square takes the parameters of the common sampling rule.
        const double b = wholeB ? kb * stepB - 1 : kb == n2 ? b1 : b0 + (b1 - b0) * kb / n2;
        const bool borderB = (kb == 0 && b0 == -1) || (kb == n2 && b1 == 1);
        for (int ka = 0; ka <= n1; ++ka) {
            const double a = wholeA ? ka * stepA - 1 : ka == n1 ? a1 : a0 + (a1 - a0) * ka / n1;
            const bool border = borderB || (ka == 0 && a0 == -1) || (ka == n1 && a1 == 1);
            sample(a, b, border);
        }
    }
}

template <FaceKind K>
void FillFace(RasterTarget& t, std::span<const TPoint2D> screen, const double* depth, std::span<const float> values,
              int mode, double vmin, double vmax, bool inside) {
    using Sampler = FaceSampler<K>;
    constexpr int corners = Sampler::N;
    DepthBuffer& buf = t.Buffer;
    QImage& image = t.Bitmap.Image();
    Sampler sample{{},
                   {},
                   buf,
                   &buf.Level(0, 0),
                   &buf.Depth(0, 0),
                   qsizetype(buf.Width()) + 1,
                   reinterpret_cast<QRgb*>(image.bits()),
                   image.bytesPerLine() / 4,
                   image.width(),
                   image.height(),
                   vmin,
                   vmax,
                   mode,
                   t.MeshOnMaps,
                   t.MeshColour,
                   vmax == vmin,
                   (vmax - vmin) / MaxLevel,
                   LevelColours(mode)};
    for (int i = 0; i < corners; ++i) {
        sample.XY[i] = DoublePair{screen[size_t(i)].X, screen[size_t(i)].Y};
        sample.DV[i] = DoublePair{depth[i], double(values[size_t(i)])};
    }
    const double v = 1 + 0.1 * t.MapQuality;
    auto len = [&](int i, int j) { return Dist(screen[size_t(i)].X, screen[size_t(i)].Y, screen[size_t(j)].X, screen[size_t(j)].Y); };

    if (inside) {
        int n1, n2;
        if constexpr (K != FaceKind::Quad) {
            n1 = RoundCount(v * len(0, 1)) + 1;
            n2 = RoundCount(v * len(0, 2)) + 1;
        } else {
            n1 = RoundCount(v * std::max(len(0, 1), len(2, 3))) + 1;
            n2 = RoundCount(v * std::max(len(3, 0), len(1, 2))) + 1;
        }
        SampleRange(sample, -1, 1, -1, 1, n1, n2);
        return;
    }

    // The screen point at the parameters (a, b); a first-order triangle's
    // linear map holds beyond the triangle too.
    auto at = [&](double a, double b) {
        double w[4];
        FaceWeights<K>(a, b, w);
        if constexpr (K == FaceKind::Triangle1) {
            w[0] = -(a + b) / 2;
            w[1] = (1 + a) / 2;
            w[2] = (1 + b) / 2;
        }
        QPointF p(0, 0);
        for (int i = 0; i < corners; ++i)
            p += QPointF(w[i] * screen[size_t(i)].X, w[i] * screen[size_t(i)].Y);
        return p;
    };
    // A face running off the buffer: its parameter square is split until the
    // parts are small on the screen, and only the parts whose corners' box
    // meets the buffer are sampled (the picture of a part lies within its
    // corners' hull), so a face reaching far off the screen costs no more
    // than its visible part.
    const double W = buf.Width(), H = buf.Height();
    constexpr double SmallPart = 256;
    auto visit = [&](auto&& self, double a0, double a1, double b0, double b1, int level) -> void {
        if (K != FaceKind::Quad && a0 + b0 > 0) return; // wholly beyond the triangle's diagonal
        const QPointF c[4] = {at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)};
        double minX = c[0].x(), maxX = minX, minY = c[0].y(), maxY = minY;
        for (const QPointF& p : c) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        if (maxX < 0.5 || minX > W + 0.5 || maxY < 0.5 || minY > H + 0.5) return;
        auto d = [&](int i, int j) { return Dist(c[i].x(), c[i].y(), c[j].x(), c[j].y()); };
        const double side1 = std::max(d(0, 1), d(3, 2)), side2 = std::max(d(0, 3), d(1, 2));
        if ((side1 > SmallPart || side2 > SmallPart) && level < 40) {
            const double am = (a0 + a1) / 2, bm = (b0 + b1) / 2;
            self(self, a0, am, b0, bm, level + 1);
            self(self, am, a1, b0, bm, level + 1);
            self(self, a0, am, bm, b1, level + 1);
            self(self, am, a1, bm, b1, level + 1);
            return;
        }
        SampleRange(sample, a0, a1, b0, b1, RoundCount(v * side1) + 1, RoundCount(v * side2) + 1);
    };
    visit(visit, -1, 1, -1, 1, 0);
}

} // namespace

void FillPolygonWithDepth(RasterTarget& t, int count, std::span<const TPoint2D> screen,
                          std::span<const TPoint3D> model, int elementTimes10, int mode, double vmin,
                          double vmax, std::span<const float> values, std::span<const float> depths) {
    if (std::fabs(vmin) + std::fabs(vmax) < 1e-20) return;
    const ModelStore& store = t.View.Store();
    const int element = elementTimes10 / 10;
    if (!store.HasMeshRecord(element)) return;
    const MeshRecord& rec = store.Mesh(element);
    const bool triangle = IsTriangleType(rec.Type);
    const int corners = triangle ? 3 : 4;
    if (count < corners || int(screen.size()) < corners || int(model.size()) < corners ||
        int(values.size()) < corners)
        return;
    if (triangle && rec.Order != 1 && rec.Order != 2) return;
    DepthBuffer& buf = t.Buffer;
    if (!buf.Allocated()) return; // no entry to draw into
    bool inside = true;
    for (int i = 0; i < corners; ++i)
        inside = inside && screen[i].X >= 1 && screen[i].X <= buf.Width() && screen[i].Y >= 1 &&
                 screen[i].Y <= buf.Height();
    // A second-order triangle's weights are not convex: its picture cannot be
    // bounded by its corners, so one running off the buffer is not drawn.
    if (!inside && triangle && rec.Order == 2) return;
    // The corners' eye distances, as the caller found them or found here.
    double depth[4];
    const bool given = int(depths.size()) >= corners;
    for (int i = 0; i < corners; ++i)
        depth[i] = given ? depths[size_t(i)] : t.View.EyeDistance(model[i]);
    if (!triangle)
        FillFace<FaceKind::Quad>(t, screen, depth, values, mode, vmin, vmax, inside);
    else if (rec.Order == 1)
        FillFace<FaceKind::Triangle1>(t, screen, depth, values, mode, vmin, vmax, inside);
    else
        FillFace<FaceKind::Triangle2>(t, screen, depth, values, mode, vmin, vmax, inside);
}

namespace {

// Projects four model corners and samples their quadrilateral at 1.41 samples
// a pixel, handing each sample inside the buffer with its interpolated eye
// distance to f. Returns without sampling when a side count is not positive.
template <typename F> void SampleModelQuad(RasterTarget& t, std::span<const TPoint3D> corners, F&& f) {
    if (corners.size() < 4) return;
    TPoint3D s[4];
    double d[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = t.View.XYZ_Real(corners[i]);
        d[i] = t.View.EyeDistance(corners[i]);
    }
    auto len = [&](int i, int j) { return Dist(s[i].X, s[i].Y, s[j].X, s[j].Y); };
    const int n1 = RoundCount(1.41 * std::max(len(0, 1), len(2, 3))) + 1;
    const int n2 = RoundCount(1.41 * std::max(len(0, 3), len(2, 1))) + 1;
    if (n1 <= 0 || n2 <= 0) return;
    DepthBuffer& buf = t.Buffer;
    ForEachQuadSample(n1, n2, [&](const QuadWeights& q) {
        double sx = 0, sy = 0, dd = 0;
        for (int i = 0; i < 4; ++i) {
            sx += q.w[i] * s[i].X;
            sy += q.w[i] * s[i].Y;
            dd += q.w[i] * d[i];
        }
        int x, y;
        if (!PixelOf(sx, x) || !PixelOf(sy, y) || !buf.Inside(x, y)) return;
        f(x, y, float(dd), q.border);
    });
}

} // namespace

void DrawShadedQuad(RasterTarget& t, int element, std::span<const TPoint3D> corners, int shade,
                    bool forward) {
    const ModelStore& store = t.View.Store();
    const double mp = store.Settings.MergePrecision;
    const double nearest = store.Counters.DepthNear, farthest = store.Counters.DepthFar;
    double span = farthest - nearest;
    if (span <= mp) span = mp;
    const int material = store.HasMeshRecord(element) ? store.Mesh(element).Material : 0;
    DepthBuffer& buf = t.Buffer;
    SampleModelQuad(t, corners, [&](int x, int y, float d, bool border) {
        if (forward) d = float(d - mp);
        if (d > buf.Depth(x, y)) return;
        buf.Depth(x, y) = d;
        const double tt = (farthest - d) / span * 220 + 120;
        int l = tt < 120 ? 120 : tt > 220 ? 220 : int(std::nearbyint(tt));
        l -= shade;
        if (t.GridBordersIn3D && border) {
            t.Bitmap.SetPixel(x, y, t.MeshColour);
            return;
        }
        switch (material) {
        case 0:
            t.Bitmap.SetPixel(x, y, border ? t.MeshColour : t.BackgroundColour);
            break;
        case 1:
        case 3:
        case 5:
            t.Bitmap.SetPixel(x, y, qRgb(l & 0xFF, l & 0xFF, l & 0xFF));
            break;
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
            t.Bitmap.SetPixel(x, y, qRgb((l - 60) & 0xFF, l & 0xFF, (l + shade + 30) & 0xFF));
            break;
        case 9:
        case 10:
            t.Bitmap.SetPixel(x, y, qRgb((l + 15) & 0xFF, l & 0xFF, (2 * shade) & 0xFF));
            break;
        default:
            break; // no pixel; the depth is already stored
        }
    });
}

void DrawSupportPatch(RasterTarget& t, std::span<const TPoint3D> corners, QRgb colour) {
    DepthBuffer& buf = t.Buffer;
    SampleModelQuad(t, corners, [&](int x, int y, float d, bool) {
        if (!(buf.Depth(x, y) > d)) return;
        buf.Depth(x, y) = d;
        t.Bitmap.SetPixel(x, y, colour);
    });
}

} // namespace kelta
