#pragma once
// The picture of a chart as figures: every line, polyline, rectangle,
// ellipse and text with its pixels, colour and font, in the order they are
// painted. The chart window only paints them; tests read them. Also the
// legend panel, the value tip's texts and the unit of the shown component.

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "results/chart_data.h"

namespace kelta {

// The four fonts of the chart window, and the symbol face (the axis-title
// font printing Greek letters).
enum class ChartFont : uint8_t { AxisLabels, Values, AxisTitles, MainTitle };

struct ChartFigure {
    enum class Kind : uint8_t { Line, Polyline, Rectangle, Ellipse, Text };
    Kind What = Kind::Line;
    QPoint A, B;                // line ends; the corners of a rectangle or an ellipse's box
    std::vector<QPoint> Points; // a polyline
    QRgb Pen = 0;
    int Width = 1;
    bool Dashed = false;
    bool Filled = false; // rectangles: filled with the pen's colour
    // Polylines whose columns were merged: drawn segment by segment (a wide
    // pen stroking a long walk that overlaps itself as one outline is slow).
    bool Segments = false;
    // Texts: top-left corner at A in the text's own direction; Rotation 90
    // runs upwards, -90 downwards.
    QString Text;
    ChartFont Font = ChartFont::AxisLabels;
    int Rotation = 0;
    // The font's size times this (a long main title is drawn smaller).
    double Scale = 1;
};

struct ChartStyle {
    QRgb Background = 0xFFFFFFFFu; // drawing colour 1
    QRgb Axes = 0xFF000000u;       // colour 7: axes, zero line, axis labels
    QRgb Series = 0xFFFF0000u;     // colour 12: a single series, value texts
    QRgb Grid = 0xFF808080u;       // colour 13: grid, markers
    QRgb ValuesPen = 0xFFFF0000u;  // the values font's colour: the value dots
    QRgb TitleColour = 0xFF000000u;     // the axis-title font's colour
    QRgb MainTitleColour = 0xFF000000u; // the main-title font's colour
    bool Values = false;       // "V" down
    bool Hatching = false;     // "K" down
    bool ElementPairs = false; // points 2k - 1 and 2k form one segment
    int ValuesFontSize = 8;    // points; 0 counts as 10
    QString Unit;              // written after the y-axis title
};

// Widths of texts in the chart's fonts (the window measures with its fonts),
// and the height of a line of each font.
using ChartTextWidth = std::function<int(const QString& text, ChartFont font)>;
using ChartTextHeight = std::function<int(ChartFont font)>;
// The line heights of the default fonts.
int NominalChartTextHeight(ChartFont font);

struct ChartPicture {
    std::vector<ChartFigure> Figures;
};

// The pixel of x and of value v in a paint area of width w and height h.
int ChartPixelX(const TDataWykres& t, double x, int w);
int ChartPixelY(const TDataWykres& t, double v, int h);

// The whole chart (RysujWykres) for a prepared record. Series drawn as
// lines merge the points of one pixel column into that column's span, which
// paints the same pixels. The main title keeps clear of the other texts,
// cut with an ellipsis where the room is short.
ChartPicture ChartFigures(const TDataWykres& t, int w, int h, const ChartStyle& style, const ChartTextWidth& width,
                          const ChartTextHeight& height = {});

// The colour of series k of a chart of `count` series: colour 12 alone,
// else colour k of the 16-colour table.
QRgb ChartSeriesColour(int k, int count, QRgb single);

// The legend panel: its size and its figures in panel coordinates.
struct ChartLegend {
    QSize Size;
    std::vector<ChartFigure> Figures;
};
ChartLegend LegendFigures(const TDataWykres& t, QRgb single, QRgb textColour, const ChartTextWidth& width);

// The units window's texts the chart labels its values with.
struct ChartUnits {
    QString Force = QStringLiteral("kN");
    QString Length = QStringLiteral("m");
    QString Stress = QStringLiteral("kPa");
    QString Time = QStringLiteral("s");
};

// The unit of the shown component, "[" ... "]" (drawing) or without the
// brackets (the value tip); empty for a strain or no component.
QString ComponentUnit(int elementComponent, int nodeComponent, bool strains, const ChartUnits& u, bool brackets);
// The bracketed unit of a chart of the shown result: the node component's
// while the node palette is shown, the element component's otherwise. The
// other palette's last component stays in the counters and is not the
// chart's (a moment charted after a displacement is in force times length).
QString ShownComponentUnit(int elementComponent, int nodeComponent, bool nodeMode, bool strains,
                           const ChartUnits& u);

// The value tip's two lines for point (x, v): the abscissa with the length
// unit, nothing (a static run) or the time unit (a time history) by the
// run's first two integers, and the value with the component's unit.
struct ValueTip {
    QString X, Y;
};
ValueTip ChartValueTip(double x, double v, int runKind, int runMethod, int elementComponent, int nodeComponent,
                       bool strains, const ChartUnits& u);

// The first point of any series within 1 pixel of (px, py): its 1-based
// number and series, or 0 when none.
struct ChartHit {
    int Point = 0, Series = 0;
};
ChartHit ChartPointAt(const TDataWykres& t, int w, int h, int px, int py);

} // namespace kelta
