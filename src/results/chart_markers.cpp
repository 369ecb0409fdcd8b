/*
 * Converts between marker panel pixels and chart x values, and derives a point range, strip forces
 * and export text from a chart record. Nothing is stored here: the caller owns the marker places
 * and the record. While a marker is dragged its place may overshoot, so a release has to follow
 * the drag steps before the place is used. The two marker values then go through RangeOfMarkers,
 * whose 1-based range both the cut and the strip integration start from.
 */
#include "results/chart_markers.h"

#include <algorithm>
#include <cmath>

#include "analysis/text_fields.h"
#include "core/numbers.h"

namespace kelta {

namespace {

// The count is bounded by the abscissa list as well as IleData, and a negative IleData gives 0.
// The series lists are not looked at, so code reading a series up to this count relies on it being
// as long as the abscissas.
int Points(const TDataWykres& t) {
    return std::max(0, std::min(t.IleData, int(t.Data[0].size())));
}

double Span(const TDataWykres& t) {
    return std::fabs(double(t.MaxX) - t.MinX);
}

} // namespace

// The travel from 105 to w - 95 is w - 200 pixels and covers MinX to MaxX. With w = 700 and x from
// 0 to 10, left = 355 gives 250 * 10 / 500 = 5.
double MarkerValue(const TDataWykres& t, int left, int w) {
    const int plot = w - 200;
    if (plot <= 0) return t.MinX;
    return t.MinX + double(left - MarkerLeftmost) * Span(t) / plot;
}

int MarkerLeftOf(const TDataWykres& t, double value, int w) {
    const double perPixel = Span(t) / (w - 200);
    // Written negated so that NaN is caught too. A zero span, or a window of 200 pixels or less,
    // puts the marker at its leftmost place.
    if (!(perPixel > 0) || !std::isfinite(perPixel)) return MarkerLeftmost;
    return int(num::Round((value - t.MinX) / perPixel)) + MarkerLeftmost;
}

void DragMarker(MarkerPlaces& m, bool right, int dx, int w) {
    int& moved = right ? m.Right : m.Left;
    // The limits are tested before the step, so one step may carry the marker past a limit or the
    // other marker. After that further steps do nothing, in either direction, until ReleaseMarker.
    if (m.Left < m.Right && moved >= MarkerLeftmost && moved <= MarkerRightmost(w)) moved += dx;
}

void ReleaseMarker(MarkerPlaces& m, bool right, int w) {
    if (right)
        m.Right = std::max(m.Right, m.Left + 1);
    else
        m.Left = std::min(m.Left, m.Right - 1);
    // The inner max keeps the clamp's bounds in order when w is below 200, where the right limit
    // falls under 105.
    for (int* l : {&m.Left, &m.Right})
        *l = std::clamp(*l, MarkerLeftmost, std::max(MarkerLeftmost, MarkerRightmost(w)));
}

// The bound applied last wins when the two conflict: with MaxX = 10 and a left field of 12, a
// right value of 5 becomes 12, then 10.
double TypedMarkerValue(const TDataWykres& t, bool right, double value, double otherField) {
    if (right) {
        value = std::max(value, otherField);
        return std::min(value, double(t.MaxX));
    }
    value = std::max(value, double(t.MinX));
    return std::min(value, otherField);
}

// Assumes ascending x. For x = 0, 1, 2, 3, 4 and markers at 1.5 and 2.5, point 3 is found from
// both ends, which gives P = 2 and Q = 4.
MarkerRange RangeOfMarkers(const TDataWykres& t, double left, double right, bool pairs) {
    const int n = Points(t);
    MarkerRange r;
    for (int j = 1; j <= n; ++j)
        if (!(t.At(0, j) < left)) {
            r.P = j == 1 ? 1 : j - 1;
            break;
        }
    for (int j = n; j >= 1; --j)
        if (!(t.At(0, j) > right)) {
            r.Q = j == n ? n : j + 1;
            break;
        }
    if (r.P == 0 || r.Q == 0) return {};
    // Pairs start at odd points, so a half pair at either end is dropped, not completed. P = 2, Q
    // = 3 becomes 3, 2, which Empty() reports.
    if (pairs) {
        if (r.P % 2 == 0) ++r.P;
        if (r.Q % 2 == 1) --r.Q;
    }
    return r;
}

bool CutChart(TDataWykres& t, double left, double right, bool pairs) {
    const MarkerRange r = RangeOfMarkers(t, left, right, pairs);
    if (r.Empty()) return false;
    const int series = std::clamp(t.IlWykres, 0, MaxChartSeries);
    for (int k = 0; k <= series; ++k) {
        std::vector<float>& list = t.Data[size_t(k)];
        list.resize(size_t(Points(t)));
        list.erase(list.begin() + r.Q, list.end());
        list.erase(list.begin(), list.begin() + (r.P - 1));
    }
    if (!t.NumEl.empty()) {
        // NumEl is 1-based with slot 0 unused, hence one entry more than the points kept.
        std::vector<int32_t> kept(size_t(r.Q - r.P + 2), 0);
        for (int i = r.P; i <= r.Q && size_t(i) < t.NumEl.size(); ++i)
            kept[size_t(i - r.P + 1)] = t.NumEl[size_t(i)];
        t.NumEl = std::move(kept);
    }
    t.IleData = r.Q - r.P + 1;
    t.beg = 1;
    t.ende = t.IleData;
    return true;
}

StripForces StripForcesOf(const TDataWykres& t, double left, double right, bool pairs,
                          const std::function<std::optional<double>(int element)>& thickness) {
    StripForces f;
    const MarkerRange r = RangeOfMarkers(t, left, right, pairs);
    // A single point has no length to integrate over, and P < Q also keeps the divisor of dx below
    // from being zero.
    if (r.Empty() || r.P >= r.Q || t.IlWykres < 1) return f;
    if (pairs) {
        // Every pair is one element's straight segment; each is integrated
        // from its smaller x to its larger one, whatever order the edge walk
        // gave its points.
        struct Segment {
            double X0, L, A, B, T;
        };
        std::vector<Segment> segments;
        // In pair mode the range only decides whether to compute at all; the sums run over every
        // pair of the chart.
        const int n = Points(t);
        for (int k = 1; 2 * k <= n; ++k) {
            double x0 = t.At(0, 2 * k - 1), x1 = t.At(0, 2 * k);
            double a = t.At(1, 2 * k - 1), b = t.At(1, 2 * k);
            if (x1 < x0) {
                std::swap(x0, x1);
                std::swap(a, b);
            }
            const int element = size_t(2 * k) < t.NumEl.size() ? t.NumEl[size_t(2 * k)] : 0;
            const std::optional<double> tk = thickness ? thickness(element) : std::nullopt;
            // One element without a thickness voids the whole result, since a partial sum would
            // pass for the full resultant.
            if (!tk) return {};
            segments.push_back({x0, x1 - x0, a, b, *tk});
        }
        double weight = 0, moment = 0;
        for (const Segment& s : segments) {
            weight += s.L * s.T;
            moment += s.L * s.T * (s.X0 + s.L / 2);
        }
        f.Centroid = weight != 0 ? moment / weight : 0;
        for (const Segment& s : segments) {
            f.N += s.T * (s.A + s.B) / 2 * s.L;
            // Exact integral of the linear stress times the arm (Centroid - x). A = 0, B = 6, L =
            // 2, T = 1, X0 = 0 with centroid 1 gives N = 6 and M = 2 * (3 - 4) = -2, so stress on
            // the larger-x side counts negative.
            f.M += s.T * s.L * ((s.A + s.B) / 2 * (f.Centroid - s.X0) - s.L * (s.A + 2 * s.B) / 6);
        }
        f.Computed = true;
        return f;
    }
    const double xp = t.At(0, r.P), xq = t.At(0, r.Q);
    f.Centroid = (xp + xq) / 2;
    const double dx = (xq - xp) / (r.Q - r.P);
    for (int k = r.P + 1; k <= r.Q; ++k) {
        const double mean = (double(t.At(1, k)) + t.At(1, k - 1)) / 2;
        f.N += mean * dx;
        // Each interval's mean acts at the interval's midpoint; k - r.P - 1 is its index from 0.
        f.M += dx * mean * (f.Centroid - (xp + dx * (k - r.P - 1) + dx / 2));
    }
    f.Computed = true;
    return f;
}

StripForceTexts StripForceReport(const StripForces& f, int c, const QString& force, const QString& length,
                                 bool pairs, int language) {
    StripForceTexts s;
    const QString len = length.trimmed();
    const QString perLength = force + QStringLiteral("/") + len;
    // For these components f.M is ignored and a fixed zero is shown.
    if (c >= 10 && c <= 12) {
        s.M = language == 1 ? QStringLiteral("M = 0.0") : QStringLiteral("M = 0,0");
        s.N = QStringLiteral("T = ") + num::FormatGeneralComma(f.N, 3) + perLength;
    } else {
        s.M = QStringLiteral("M = ") + num::FormatGeneralComma(f.M, 3) + force + len + QStringLiteral("/") + len;
        s.N = QStringLiteral("N = ") + num::FormatGeneralComma(f.N, 3) + perLength;
    }
    if (language == 1)
        s.Note = pairs ? QStringLiteral("You have calculated resultant forces in string of a wall, of the whole graph.")
                       : QStringLiteral("You have calculated resultant forces in string of a wall, in the region "
                                        "between markers. There are values on unit of a thickness");
    else
        s.Note = pairs ? QStringLiteral("Obliczyłeś siły wypadkowe w pasmie ściennym. Są to wielkości wypadkowe z "
                                        "całego wykresu.")
                       : QStringLiteral("Obliczyłeś siły wypadkowe w pasmie ściennym. Są to wielkości wypadkowe z "
                                        "obszaru pomiędzy znacznikami, przemnóż je przez rzeczywistą grubość pasma.");
    return s;
}

QByteArray ChartText(const TDataWykres& t) {
    QByteArray out;
    const int n = Points(t);
    const int series = std::clamp(t.IlWykres, 0, MaxChartSeries);
    const QString gap = QStringLiteral("   ");
    for (int i = 1; i <= n; ++i) {
        // x in F(12,5) when that gives it back, else with the digits it
        // needs: a time axis of 0.0015625 s steps is no "0.00156".
        std::string x;
        fields::ExactFixed<float>(x, t.At(0, i), 12, 5);
        QString line = QString::fromStdString(x) + gap;
        for (int k = 1; k <= series; ++k) {
            // A series shorter than the abscissas is filled up with zeros, so every line has the
            // same columns.
            const float v = size_t(i) <= t.Data[size_t(k)].size() ? t.At(k, i) : 0.0f;
            line += num::RealW(v, 17) + gap;
        }
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

} // namespace kelta
