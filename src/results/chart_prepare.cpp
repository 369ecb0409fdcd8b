#include "results/chart_prepare.h"

#include <algorithm>
#include <cmath>

namespace kelta {

namespace {

constexpr float Negligible = 1e-10f;

int SeriesCount(const TDataWykres& t) {
    return std::clamp(t.IlWykres, 0, MaxChartSeries);
}

// The largest absolute value of point i (1-based) over the series.
float LargestAt(const TDataWykres& t, int i) {
    float m = 0;
    for (int k = 1; k <= SeriesCount(t); ++k)
        m = std::max(m, std::fabs(t.At(k, i)));
    return m;
}

// Keeps points first..last (1-based) of every list in use, NumEl included.
void KeepPoints(TDataWykres& t, int first, int last) {
    for (int k = 0; k <= SeriesCount(t); ++k) {
        std::vector<float>& list = t.Data[size_t(k)];
        list.erase(list.begin() + last, list.end());
        list.erase(list.begin(), list.begin() + (first - 1));
    }
    if (!t.NumEl.empty()) {
        std::vector<int32_t> kept(size_t(last - first + 2), 0);
        for (int i = first; i <= last && size_t(i) < t.NumEl.size(); ++i)
            kept[size_t(i - first + 1)] = t.NumEl[size_t(i)];
        t.NumEl = std::move(kept);
    }
    t.IleData = last - first + 1;
}

// A lone zero between two values of the first series is a gap in the
// sampled map, not a value: it takes its neighbours' mean.
void FillLoneZeros(TDataWykres& t) {
    if (SeriesCount(t) < 1) return;
    for (int i = 2; i <= t.IleData - 1; ++i) {
        const float prev = t.At(1, i - 1), next = t.At(1, i + 1);
        if (std::fabs(t.At(1, i)) < Negligible && std::fabs(prev) > Negligible && std::fabs(next) > Negligible)
            t.At(1, i) = (prev + next) / 2;
    }
}

} // namespace

double ChartStep(double F) {
    F = std::fabs(F);
    if (!(F > 0) || !std::isfinite(F)) return 1;
    int e = int(std::floor(std::log10(F)));
    // log10 may land a hair off a power of ten.
    if (std::pow(10.0, e) > F) --e;
    if (std::pow(10.0, e + 1) <= F) ++e;
    return std::pow(10.0, e);
}

ChartPreparation PrepareChart(TDataWykres& t, const ChartPreparationMode& mode) {
    const int series = SeriesCount(t);
    int n = std::max(t.IleData, 0);
    // Every list in use holds IleData values from here on.
    for (int k = 0; k <= series; ++k)
        t.Data[size_t(k)].resize(size_t(n), 0.0f);
    if (mode.ElementPairs && t.NumEl.size() < size_t(n) + 1) t.NumEl.resize(size_t(n) + 1, 0);
    t.IleData = n;
    t.beg = 1;
    t.ende = n;

    const bool trim = !mode.PoSchematach || mode.Przytnij;
    const bool onMap = t.XKind == ChartAbscissa::Distance && t.MapLast > 0 && n >= 1;
    // The line as drawn, whose ends may lie a few pixels off the painted map
    // (a node's mark, the mesh's outline): the axis still spans all of it.
    float drawnLength = 0;
    if (trim && !mode.ElementPairs && onMap) {
        drawnLength = std::max(t.At(0, n), t.At(0, 1));
        // A line sampled on the map keeps the points on the structure, at
        // their distance along the drawn line from its start.
        const int first = std::clamp(t.MapFirst, 1, n), last = std::clamp(t.MapLast, first, n);
        KeepPoints(t, first, last);
        n = t.IleData;
        t.MapFirst = 1;
        t.MapLast = n;
        FillLoneZeros(t);
        t.ende = n;
        if (n < 2) return ChartPreparation::NoDraw;
    } else if (trim && !mode.ElementPairs) {
        int first = 0;
        for (int i = 1; i < n; ++i)
            if (LargestAt(t, i) > Negligible) {
                first = i;
                break;
            }
        if (first == 0) return ChartPreparation::Close;
        const float x0 = t.At(0, first);
        KeepPoints(t, first, n);
        n = t.IleData;
        if (t.XKind == ChartAbscissa::Distance)
            for (float& x : t.Data[0])
                x -= x0;
        if (!mode.PoSchematach) {
            int last = n;
            while (last > 1 && LargestAt(t, last) < Negligible)
                --last;
            if (last < n) KeepPoints(t, 1, last);
            n = t.IleData;
            FillLoneZeros(t);
        }
        t.ende = n;
        if (n < 2) return ChartPreparation::NoDraw;
    }
    if (mode.ElementPairs && trim && n >= 1) {
        const auto [lo, hi] = std::minmax_element(t.Data[0].begin(), t.Data[0].end());
        (void)hi;
        const float m = *lo;
        for (float& x : t.Data[0])
            x -= m;
        if (t.At(0, n) < t.At(0, 1)) {
            for (int k = 0; k <= series; ++k)
                std::reverse(t.Data[size_t(k)].begin(), t.Data[size_t(k)].end());
            if (t.NumEl.size() > 1) std::reverse(t.NumEl.begin() + 1, t.NumEl.begin() + n + 1);
        }
    }
    if (n < 1) return ChartPreparation::NoDraw;

    const auto [xmin, xmax] = std::minmax_element(t.Data[0].begin(), t.Data[0].end());
    t.MinX = *xmin;
    t.MaxX = *xmax;
    if (drawnLength > 0) {
        t.MinX = std::min(t.MinX, 0.0f);
        t.MaxX = std::max(t.MaxX, drawnLength);
    }
    float ymin = 1e30f, ymax = -1e30f;
    for (int k = 1; k <= series; ++k)
        for (float v : t.Data[size_t(k)]) {
            ymin = std::min(ymin, v);
            ymax = std::max(ymax, v);
        }
    if (series == 0) ymin = ymax = 0;
    t.MinYF = ymin;
    t.MaxYF = ymax;
    const double step = ChartStep(std::max(std::fabs(double(ymax)), std::fabs(double(ymin))));
    double maxY = ymax, minY = ymin;
    if (maxY * minY < 0) {
        maxY = (std::trunc(maxY / step) + 1) * step;
        minY = (std::trunc(minY / step) - 1) * step;
    } else if (maxY + minY < 0) {
        maxY = 0;
        minY = (std::trunc(minY / step) - 1) * step;
    } else {
        minY = 0;
        maxY = (std::trunc(maxY / step) + 1) * step;
    }
    t.MaxY = float(maxY);
    t.MinY = float(minY);
    int levels = int(std::lround((std::fabs(maxY) + std::fabs(minY)) / step));
    if (levels <= 2) levels *= 2;
    if (levels <= 4) levels *= 2;
    t.YPodzial = levels + 1;
    return ChartPreparation::Draw;
}

} // namespace kelta
