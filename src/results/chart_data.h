#pragma once
// The chart record: the chart on show (ChartData) and its copy as first made
// (ChartCopy). The command that makes a chart fills its points, series and
// titles; the preparation sets the ranges and divisions; the chart window
// draws it. Section charts also keep their line, on the screen and in the
// model, so that the chart can be sampled again.

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/point3d.h"

namespace kelta {

// WykresTypu: a line chart or a bar chart.
enum ChartType : uint8_t { Liniowy = 0, Slupkowy = 1 };

// What the x values of a chart are. A section chart measures distances
// along its line, and trimming leading zeros starts the chart at 0 again;
// a spectrum (periods) or a chart over schemes or time keeps its abscissa.
enum class ChartAbscissa : uint8_t { Distance, Kept };

constexpr int MaxChartSeries = 16;

// The titles of a chart: the main title and the two axis titles in three
// pieces each.
struct ChartTitles {
    QString Tytul, TytulX1, TytulX2, TytulX3, TytulY1, TytulY2, TytulY3;
    bool operator==(const ChartTitles&) const = default;
};

struct TDataWykres {
    // List 0 holds the x values, lists 1..16 the values of series 1..16,
    // IleData entries each.
    std::array<std::vector<float>, 17> Data;
    // Charts built element by element: entry 2k holds the element of the
    // k-th pair of points (index 0 unused, so entry i belongs to point i).
    std::vector<int32_t> NumEl;
    std::array<QString, 17> Numer; // the legend text of series k
    int32_t IleData = 0;           // points
    int32_t YPodzial = 0;          // horizontal value levels of the grid (divisions + 1)
    int32_t IleCol = 0;            // not used by the chart window
    int32_t IlWykres = 0;          // series, 1..16
    int32_t beg = 0, ende = 0;     // the range shown: 1..IleData when filled
    QString Tytul;                     // the chart's title
    QString TytulX1, TytulX2, TytulX3; // the x axis title in three pieces
    QString TytulY1, TytulY2, TytulY3; // the y axis title; Y2 is in the symbol font
    float MaxY = 0, MinY = 0;   // the rounded value range drawn
    float MaxYF = 0, MinYF = 0; // the true largest and smallest value
    float MaxX = 0, MinX = 0;   // the x range
    uint8_t WykresTypu = Liniowy;
    ChartAbscissa XKind = ChartAbscissa::Distance;
    // The values are of the shown result component and take its unit; a
    // spectrum's are not.
    bool ComponentUnit = true;
    // Section charts: the one-pixel steps along the line, the unit step on
    // the screen (x right, y down), the model length of a step, the value
    // of one level of the result map, and the line's ends on the screen and
    // in the model.
    int32_t ll = 0;
    // Sampled section charts: the first and the last point (1-based) that
    // fell on the painted map, 0 when none did. Only the points outside it
    // are cut from the ends: a value of 0 on the structure is a value.
    int32_t MapFirst = 0, MapLast = 0;
    float A = 0, B = 0;
    float oo = 0;
    float dr = 0;
    QPoint x1, x2;
    TPoint3D xx1, xx2;

    void ClearTitles() {
        Tytul = TytulX1 = TytulX2 = TytulX3 = TytulY1 = TytulY2 = TytulY3 = QString();
    }
    ChartTitles Titles() const { return {Tytul, TytulX1, TytulX2, TytulX3, TytulY1, TytulY2, TytulY3}; }
    void SetTitles(const ChartTitles& t) {
        Tytul = t.Tytul;
        TytulX1 = t.TytulX1;
        TytulX2 = t.TytulX2;
        TytulX3 = t.TytulX3;
        TytulY1 = t.TytulY1;
        TytulY2 = t.TytulY2;
        TytulY3 = t.TytulY3;
    }
    // Point i (1-based) of list k.
    float& At(int k, int i) { return Data[size_t(k)][size_t(i - 1)]; }
    float At(int k, int i) const { return Data[size_t(k)][size_t(i - 1)]; }
};

// KopiujWykres: Restore false copies ChartData into ChartCopy, true the copy
// back. The whole record goes across; lists 0..IlWykres become arrays of
// their own holding the IleData values, and the other series of the target
// are empty.
void KopiujWykres(TDataWykres& ChartData, TDataWykres& ChartCopy, bool Restore);

// The letters that the symbol font prints as Greek: s sigma, t tau,
// e epsilon, g gamma, a alpha, b beta; other characters stay as they are.
QString SymbolText(const QString& s);

} // namespace kelta
