#include "results/chart_figures.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "view/raster.h"

namespace kelta {

namespace {

constexpr int Margin = 100;
// "MPASM": a surface type whose results are a bar's, Ny and Mz at its points.
constexpr int WallBeamType = 17;

ChartFigure Line(QPoint a, QPoint b, QRgb pen, int width = 1, bool dashed = false) {
    ChartFigure f;
    f.What = ChartFigure::Kind::Line;
    f.A = a;
    f.B = b;
    f.Pen = pen;
    f.Width = width;
    f.Dashed = dashed;
    return f;
}

ChartFigure Text(QPoint at, const QString& s, ChartFont font, QRgb colour, int rotation = 0) {
    ChartFigure f;
    f.What = ChartFigure::Kind::Text;
    f.A = at;
    f.Text = s;
    f.Font = font;
    f.Pen = colour;
    f.Rotation = rotation;
    return f;
}

QString Sci(double v) {
    return num::FormatExpComma(v, 3, 2);
}

bool FlatY(const TDataWykres& t) {
    return !(double(t.MaxY) - t.MinY > 0) || !std::isfinite(double(t.MaxY) - t.MinY);
}
bool FlatX(const TDataWykres& t) {
    return !(double(t.MaxX) - t.MinX > 0) || !std::isfinite(double(t.MaxX) - t.MinX);
}

// num::Round narrowed to int, without its library call for the values a
// pixel can take: adding and taking away 2^52 rounds halves to even as
// nearbyint does.
inline int RoundPixel(double v) {
    if (std::fabs(v) < 2147483647.0) return int(RoundHalfEven(v));
    return int(num::Round(v));
}

// The pixel of a value and of an abscissa, with what a chart's every point
// shares found once: a series of a million points maps each of them.
struct ChartScale {
    ChartScale(const TDataWykres& t, int w, int h)
        : flatX(FlatX(t)), flatY(FlatY(t)), minX(t.MinX), spanX(double(t.MaxX) - t.MinX), plotW(w - 2 * Margin),
          minY(t.MinY), perY(flatY ? 0 : double(h - 2 * Margin) / (double(t.MaxY) - t.MinY)), h(h) {}
    int X(double x) const { return flatX ? Margin : RoundPixel((x - minX) / spanX * plotW) + Margin; }
    int Y(double v) const { return flatY ? h - Margin : h - RoundPixel((v - minY) * perY) - Margin; }

    bool flatX, flatY;
    double minX, spanX;
    int plotW;
    double minY, perY;
    int h;
};

// A polyline built point by point, decimated to the pixel columns it
// covers: each run of five or more points on one pixel column is replaced by
// a walk from the run's first point over the column's whole span (its least
// and greatest y) to its last point. A wide pen draws the polyline segment by
// segment, so the walk covers the same pixels as the run: the segments inside
// a column join into its span. A series of far more points than pixels keeps
// a few points a column, and the whole series is never held as points.
class ColumnWalk {
  public:
    explicit ColumnWalk(std::vector<QPoint>& out) : out_(out) {}
    void Add(QPoint p) {
        if (count_ > 0 && p.x() != x_) Flush();
        if (count_ == 0) {
            x_ = p.x();
            lo_ = hi_ = p.y();
        } else {
            lo_ = std::min(lo_, p.y());
            hi_ = std::max(hi_, p.y());
        }
        if (count_ < 4) run_[count_] = p;
        last_ = p;
        ++count_;
    }
    void Flush() {
        if (count_ == 0) return;
        if (count_ < 5) {
            out_.insert(out_.end(), run_, run_ + count_);
        } else {
            merged_ = true;
            for (const QPoint q : {run_[0], QPoint(x_, lo_), QPoint(x_, hi_), last_})
                if (out_.empty() || out_.back() != q) out_.push_back(q);
        }
        count_ = 0;
    }
    // True when a run was merged (after the last Flush).
    bool Merged() const { return merged_; }

  private:
    std::vector<QPoint>& out_;
    QPoint run_[4];
    QPoint last_;
    int count_ = 0, x_ = 0, lo_ = 0, hi_ = 0;
    bool merged_ = false;
};

// Vertical lines from y to y0 at x, merged per column into one line: they
// all reach y0, so their union is one span.
struct ColumnSpans {
    std::vector<ChartFigure>& Out;
    QRgb Pen;
    int X = INT32_MIN, Lo = 0, Hi = 0;
    void Add(int x, int y, int y0) {
        if (x != X) Flush();
        if (X == INT32_MIN || x != X) {
            X = x;
            Lo = std::min(y, y0);
            Hi = std::max(y, y0);
        } else {
            Lo = std::min(Lo, std::min(y, y0));
            Hi = std::max(Hi, std::max(y, y0));
        }
    }
    void Flush() {
        if (X != INT32_MIN) Out.push_back(Line(QPoint(X, Hi), QPoint(X, Lo), Pen));
        X = INT32_MIN;
    }
};

// The text cut to at most room pixels with an ellipsis at its end.
QString Elided(const QString& s, int room, ChartFont font, const ChartTextWidth& width) {
    if (width(s, font) <= room) return s;
    const QString dots = QStringLiteral("…");
    for (qsizetype n = s.size() - 1; n > 0; --n) {
        const QString cut = s.left(n).trimmed() + dots;
        if (width(cut, font) <= room) return cut;
    }
    return QString();
}

// The main title at the top, centred on the area where it fits: it never
// reaches the extremes at extremesLeft, and when it is tall enough to reach
// the y-axis title's line (y 40) it starts after that title's end. A title
// wider than the room is drawn smaller, down to 60 % of its font; one still
// too wide is cut with an ellipsis. A text's width is taken to shrink with
// its font, with a margin for the rounding of the glyphs.
ChartFigure MainTitle(const QString& title, int W, int yTitleEnd, int extremesLeft, QRgb colour,
                      const ChartTextWidth& width, const ChartTextHeight& height) {
    constexpr int Top = 10, Gap = 10, YTitleTop = 40;
    const int right = extremesLeft - Gap;
    const int full = width(title, ChartFont::MainTitle), h = height(ChartFont::MainTitle);
    auto room = [&](double scale) {
        const int left = Top + h * scale > YTitleTop ? yTitleEnd + Gap : Gap;
        return std::pair{left, right - left};
    };
    auto fits = [&](double scale) { return full * scale * 1.05 + 4 <= room(scale).second; };
    double scale = 1;
    while (scale > 0.6 + 1e-9 && !fits(scale))
        scale -= 0.05;
    const auto [left, space] = room(scale);
    QString shown = title;
    if (!fits(scale)) {
        const ChartTextWidth scaled = [&width, scale](const QString& s, ChartFont f) {
            return int(std::ceil(width(s, f) * scale * 1.05)) + 4;
        };
        shown = Elided(title, std::max(0, space), ChartFont::MainTitle, scaled);
    }
    const int w = int(std::ceil(width(shown, ChartFont::MainTitle) * scale));
    const int x = std::clamp((W - w) / 2, left, std::max(left, right - w));
    ChartFigure f = Text(QPoint(x, Top), shown, ChartFont::MainTitle, colour);
    f.Scale = scale;
    return f;
}

// The axes and the dashed grid: YPodzial - 1 horizontal divisions, ten
// vertical ones.
void AxesAndGrid(const TDataWykres& t, int W, int H, const ChartStyle& st, std::vector<ChartFigure>& out) {
    const int plotW = W - 2 * Margin, plotH = H - 2 * Margin;
    // Axes.
    out.push_back(Line(QPoint(Margin, H - Margin), QPoint(W - Margin, H - Margin), st.Axes));
    out.push_back(Line(QPoint(Margin, H - Margin), QPoint(Margin, Margin), st.Axes));
    // Grid.
    const int divisions = t.YPodzial - 1;
    if (divisions >= 1)
        for (int j = 1; j <= divisions; ++j) {
            const int y = H - j * plotH / divisions - Margin;
            out.push_back(Line(QPoint(Margin - 5, y), QPoint(W - Margin, y), st.Grid, 1, true));
        }
    for (int i = 1; i <= 10; ++i) {
        const int x = int(num::Round(i * 0.1 * plotW)) + Margin;
        out.push_back(Line(QPoint(x, H - Margin + 5), QPoint(x, Margin), st.Grid, 1, true));
    }
}

// The hatching of line charts: a line from the zero line to every value
// of element pairs, column spans of the others.
void Hatching(const TDataWykres& t, int W, int H, const ChartStyle& st, int n, int series,
              std::vector<ChartFigure>& out) {
    const int plotW = W - 2 * Margin;
    const ChartScale scale(t, W, H);
    const int y0 = scale.Y(0);
    for (int k = 1; k <= series; ++k) {
        const QRgb pen = ChartSeriesColour(k, series, st.Series);
        const std::vector<float>& v = t.Data[size_t(k)];
        if (st.ElementPairs) {
            for (int i = 1; i <= n; ++i) {
                const int x = scale.X(t.At(0, i));
                out.push_back(Line(QPoint(x, y0), QPoint(x, scale.Y(v[size_t(i - 1)])), pen));
            }
            continue;
        }
        if (n < 2) continue;
        ColumnSpans spans{out, pen};
        for (int i = 2; i <= n; ++i)
            if (n < 51 || i % 4 == 0)
                spans.Add(int((int64_t(i - 1) * plotW) / (n - 1)) + Margin, scale.Y(v[size_t(i - 1)]), y0);
        spans.Flush();
    }
}

// The series: bars, element pairs or polylines, their values where asked,
// the zero line and the hatching.
void SeriesFigures(const TDataWykres& t, int W, int H, const ChartStyle& st, int n, int series,
                   std::vector<ChartFigure>& out) {
    const int plotW = W - 2 * Margin;
    const ChartScale scale(t, W, H);
    const int y0 = scale.Y(0);
    const bool bars = t.WykresTypu == Slupkowy && !st.ElementPairs;
    // Point i's pixel column, found where it is needed rather than held for
    // every point of a long series.
    auto xAt = [&](int i) { return scale.X(t.At(0, i)); };
    const int sizePts = st.ValuesFontSize == 0 ? 10 : std::abs(st.ValuesFontSize);
    const int perValue = (W / 2) / sizePts;
    // A window narrower than twice the font size writes every value.
    const int stride = st.ElementPairs || perValue == 0 ? 1 : n / perValue + 1;
    const int bw = n > 1 ? std::min(plotW / (n - 1), 10) : 0;
    std::vector<ChartFigure> values;
    auto value = [&](int x, int y, float v) {
        if (!bars) {
            ChartFigure dot;
            dot.What = ChartFigure::Kind::Ellipse;
            dot.A = QPoint(x - 1, y - 2);
            dot.B = QPoint(x + 1, y + 2);
            dot.Pen = st.ValuesPen;
            values.push_back(dot);
        }
        if (v >= 0)
            values.push_back(Text(QPoint(x, y - 14), Sci(v), ChartFont::Values, st.Series, 90));
        else
            values.push_back(Text(QPoint(x, y + 5), Sci(v), ChartFont::Values, st.Series, -90));
    };
    for (int k = 1; k <= series; ++k) {
        const QRgb pen = ChartSeriesColour(k, series, st.Series);
        const std::vector<float>& v = t.Data[size_t(k)];
        if (bars) {
            for (int i = 1; i <= n - 1; ++i) {
                const int x = (i - 1) * plotW / (n - 1) + (k - 1) * (bw + 5) + Margin;
                ChartFigure r;
                r.What = ChartFigure::Kind::Rectangle;
                r.A = QPoint(x, y0);
                r.B = QPoint(x + bw, scale.Y(v[size_t(i - 1)]));
                r.Pen = pen;
                r.Filled = true;
                out.push_back(r);
                if (st.Values) value(x, r.B.y(), v[size_t(i - 1)]);
            }
            continue;
        }
        if (st.ElementPairs) {
            for (int i = 1; i + 1 <= n; i += 2)
                out.push_back(Line(QPoint(xAt(i), scale.Y(v[size_t(i - 1)])),
                                   QPoint(xAt(i + 1), scale.Y(v[size_t(i)])), pen, 2));
        } else {
            ChartFigure poly;
            poly.What = ChartFigure::Kind::Polyline;
            poly.Pen = pen;
            poly.Width = 2;
            // At most four points a pixel column, plus the short runs.
            poly.Points.reserve(size_t(std::min(n, 4 * (plotW + 2 * Margin + 2))));
            ColumnWalk walk(poly.Points);
            for (int i = 1; i <= n; ++i)
                walk.Add(QPoint(xAt(i), scale.Y(v[size_t(i - 1)])));
            walk.Flush();
            poly.Segments = walk.Merged();
            out.push_back(std::move(poly));
        }
        if (st.Values)
            for (int i = 1; i <= n; i += stride)
                value(xAt(i), scale.Y(v[size_t(i - 1)]), v[size_t(i - 1)]);
    }
    for (ChartFigure& f : values)
        out.push_back(std::move(f));
    // The zero line.
    out.push_back(Line(QPoint(Margin, y0), QPoint(W - Margin, y0), st.Axes));
    if (st.Hatching && !bars) Hatching(t, W, H, st, n, series, out);
}

// The axes' numbers and the extremes.
void AxisLabels(const TDataWykres& t, int W, int H, const ChartStyle& st, const ChartTextWidth& width,
                std::vector<ChartFigure>& out) {
    const int plotW = W - 2 * Margin, plotH = H - 2 * Margin;
    const int divisions = t.YPodzial - 1;
    // Axis labels.
    if (divisions >= 1)
        for (int j = 1; j <= t.YPodzial; ++j) {
            double v = t.MinY + (j - 1) * (double(t.MaxY) - t.MinY) / divisions;
            if (std::fabs(v) < 1e-7) v = 0;
            const QString s = Sci(v);
            out.push_back(
                Text(QPoint(93 - width(s, ChartFont::AxisLabels), H - (j - 1) * plotH / divisions - 110), s,
                     ChartFont::AxisLabels, st.Axes));
        }
    for (int i = 0; i <= 10; ++i) {
        const double x = t.MinX + i * 0.1 * (double(t.MaxX) - t.MinX);
        out.push_back(Text(QPoint(int(num::Round(i * 0.1 * plotW)) + Margin, H - 80),
                           num::FormatGeneralComma(x, 3), ChartFont::AxisLabels, st.Axes));
    }
    // Extremes.
    out.push_back(Text(QPoint(W - 150, 20), QStringLiteral("Max = ") + num::FormatGeneralComma(t.MaxYF, 7),
                       ChartFont::AxisLabels, st.Axes));
    out.push_back(Text(QPoint(W - 150, 40), QStringLiteral("Min = ") + num::FormatGeneralComma(t.MinYF, 7),
                       ChartFont::AxisLabels, st.Axes));
}

// The y-axis title, then the main title in the room it and the extremes
// leave, and the x-axis title ending inside the area.
void Titles(const TDataWykres& t, int W, int H, const ChartStyle& st, const ChartTextWidth& width,
            const ChartTextHeight& height, std::vector<ChartFigure>& out) {
    const QString y2 = SymbolText(t.TytulY2);
    int x = 50;
    out.push_back(Text(QPoint(x, 40), t.TytulY1, ChartFont::AxisTitles, st.TitleColour));
    x += width(t.TytulY1, ChartFont::AxisTitles);
    out.push_back(Text(QPoint(x, 40), y2, ChartFont::AxisTitles, st.TitleColour));
    x += width(y2, ChartFont::AxisTitles);
    out.push_back(Text(QPoint(x, 44), t.TytulY3, ChartFont::AxisTitles, st.TitleColour));
    x += width(t.TytulY3, ChartFont::AxisTitles) + 5;
    out.push_back(Text(QPoint(x, 40), st.Unit, ChartFont::AxisTitles, st.TitleColour));
    x += width(st.Unit, ChartFont::AxisTitles);
    const int extremesLeft = W - 150;
    out.push_back(MainTitle(t.Tytul, W, x, extremesLeft, st.MainTitleColour, width, height));
    const QString x2 = SymbolText(t.TytulX2);
    // The x-axis title ends inside the area.
    const int xTitle = width(t.TytulX1, ChartFont::AxisTitles) + width(x2, ChartFont::AxisTitles) +
                       width(t.TytulX3, ChartFont::AxisTitles);
    x = std::max(Margin, std::min(W - 150, W - 5 - xTitle));
    out.push_back(Text(QPoint(x, H - 50), t.TytulX1, ChartFont::AxisTitles, st.TitleColour));
    x += width(t.TytulX1, ChartFont::AxisTitles);
    out.push_back(Text(QPoint(x, H - 50), x2, ChartFont::AxisTitles, st.TitleColour));
    x += width(x2, ChartFont::AxisTitles);
    out.push_back(Text(QPoint(x, H - 46), t.TytulX3, ChartFont::AxisTitles, st.TitleColour));
}

} // namespace

int ChartPixelX(const TDataWykres& t, double x, int w) {
    return ChartScale(t, w, 2 * Margin + 1).X(x);
}

int ChartPixelY(const TDataWykres& t, double v, int h) {
    return ChartScale(t, 2 * Margin + 1, h).Y(v);
}

QRgb ChartSeriesColour(int k, int count, QRgb single) {
    if (count <= 1) return single;
    return ResultColours16[size_t(std::clamp(k, 1, 16) - 1)];
}

int NominalChartTextHeight(ChartFont font) {
    switch (font) {
    case ChartFont::MainTitle:
        return 37;
    case ChartFont::AxisTitles:
        return 25;
    default:
        return 13;
    }
}

ChartPicture ChartFigures(const TDataWykres& t, int W, int H, const ChartStyle& st,
                          const ChartTextWidth& width, const ChartTextHeight& heightOf) {
    const ChartTextHeight height = heightOf ? heightOf : ChartTextHeight(NominalChartTextHeight);
    ChartPicture pic;
    std::vector<ChartFigure>& out = pic.Figures;
    const int n = std::max(0, std::min(t.IleData, int(t.Data[0].size())));
    const int series = std::clamp(t.IlWykres, 0, MaxChartSeries);
    AxesAndGrid(t, W, H, st, out);
    if (!FlatX(t) && !FlatY(t) && n >= 1) SeriesFigures(t, W, H, st, n, series, out);
    AxisLabels(t, W, H, st, width, out);
    Titles(t, W, H, st, width, height, out);
    // Empty texts paint nothing.
    std::erase_if(out,
                  [](const ChartFigure& f) { return f.What == ChartFigure::Kind::Text && f.Text.isEmpty(); });
    return pic;
}

ChartLegend LegendFigures(const TDataWykres& t, QRgb single, QRgb textColour, const ChartTextWidth& width) {
    ChartLegend legend;
    const int series = std::clamp(t.IlWykres, 0, MaxChartSeries);
    int widest = 0;
    for (int k = 1; k <= series; ++k)
        widest = std::max(widest, width(t.Numer[size_t(k)], ChartFont::AxisLabels));
    legend.Size = QSize(std::max(150, widest + 100), series * 15 + 60);
    for (int k = 1; k <= series; ++k) {
        legend.Figures.push_back(
            Line(QPoint(10, 15 * k + 2), QPoint(75, 15 * k + 2), ChartSeriesColour(k, series, single), 2));
        if (!t.Numer[size_t(k)].isEmpty())
            legend.Figures.push_back(
                Text(QPoint(80, 15 * k - 5), t.Numer[size_t(k)], ChartFont::AxisLabels, textColour));
    }
    return legend;
}

bool ModeShapeRun(int runKind, int runMethod) {
    return runKind == 1 && runMethod < 1;
}

QString ComponentUnit(const ChartQuantity& q, const ChartUnits& u, bool brackets) {
    QString s;
    const QString length = u.Length.trimmed();
    const int c = q.ElementComponent;
    if (q.ModeShapes) {
        // A mode's values are scaled freely: they carry no unit.
    } else if (q.NodeComponent > 0) {
        if (q.NodeComponent <= 3 || q.NodeComponent == 7) {
            s = length;
            if (q.NodeFamily == 2) s += QStringLiteral("/") + u.Time;
            if (q.NodeFamily == 3) s += QStringLiteral("/") + u.Time + QStringLiteral("2");
        }
    } else if (c >= 1 && c <= 12) {
        // The results layout of the element's type: a bar's first six
        // components are forces and moments, a surface's or a solid's are
        // stresses (a shell's on its faces), as 7 to 12 of every type.
        const int family = IsElementType(q.ElementType) ? ElementType(q.ElementType).Family : 2;
        const bool forces = q.ElementType == WallBeamType || family <= 2;
        if (c <= 6 && forces)
            s = c <= 3 ? u.Force : u.Force + length;
        else if (!q.Strains)
            s = u.Stress;
    } else if (c >= 13 && c <= 15) {
        s = u.Force + QStringLiteral("/") + length;
    } else if (c >= 16 && c <= 18) {
        s = u.Force + length + QStringLiteral("/") + length;
    }
    if (s.isEmpty()) return s;
    return brackets ? QStringLiteral("[") + s + QStringLiteral("]") : s;
}

int ChartElementType(const ModelStore& s, const TDataWykres& t, int component) {
    for (size_t i = 1; i < t.NumEl.size(); ++i) {
        const int e = t.NumEl[i];
        if (e >= 1 && e <= s.Counters.NE && s.HasMeshRecord(e) && IsElementType(s.Mesh(e).Type))
            return s.Mesh(e).Type;
    }
    int bar = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e)) continue;
        const MeshRecord& r = s.Mesh(e);
        if ((r.ElementGroups * s.Settings.VisibleGroups).Empty()) continue;
        if (!HasLocalComponent(r.Type, component) && !HasGlobalComponent(r.Type, component)) continue;
        if (ElementType(r.Type).Family >= 3 && r.Type != WallBeamType) return r.Type;
        if (!bar) bar = r.Type;
    }
    return bar;
}

ValueTip ChartValueTip(double x, double v, int runKind, int runMethod, const ChartQuantity& q,
                       const ChartUnits& u) {
    ValueTip tip;
    tip.X = QStringLiteral("X= ") + num::FormatGeneralComma(x, 3);
    if (runKind != 1)
        tip.X += QStringLiteral(" ") + u.Length.trimmed();
    else if (runMethod >= 1)
        tip.X += QStringLiteral(" ") + u.Time;
    tip.Y = QStringLiteral("Y= ") + num::FormatExpComma(v, 4, 2);
    const QString unit = ComponentUnit(q, u, false);
    if (!unit.isEmpty()) tip.Y += QStringLiteral(" ") + unit;
    return tip;
}

ChartHit ChartPointAt(const TDataWykres& t, int w, int h, int px, int py) {
    const int n = std::max(0, std::min(t.IleData, int(t.Data[0].size())));
    const int series = std::clamp(t.IlWykres, 0, MaxChartSeries);
    for (int i = 1; i <= n; ++i) {
        if (std::abs(ChartPixelX(t, t.At(0, i), w) - px) > 1) continue;
        for (int k = 1; k <= series; ++k)
            if (size_t(i) <= t.Data[size_t(k)].size() && std::abs(ChartPixelY(t, t.At(k, i), h) - py) <= 1)
                return {i, k};
    }
    return {};
}

} // namespace kelta
