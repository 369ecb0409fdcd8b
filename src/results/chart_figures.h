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

class ModelStore;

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

// What a chart's values are, for their unit: an element component of
// elements of one type (the element type table's number; 0 when not known,
// read as a bar's), or a node component of a node result family (1
// displacements, 2 velocities, 3 accelerations), of a run that computed
// mode shapes or not. A node component above 0 names a node chart.
struct ChartQuantity {
    int ElementComponent = 0; // 1..18
    int ElementType = 0;
    int NodeComponent = 0; // 1..8
    int NodeFamily = 1;
    bool Strains = false;    // the element palette's strain block
    bool ModeShapes = false; // eigenproblem: the modes have no scale, so no unit
};
// Mode shapes are the results of a run of kind 1 without a time-integration
// method (the run's first two integers).
bool ModeShapeRun(int runKind, int runMethod);

// The unit of the quantity, "[" ... "]" (drawing) or without the brackets
// (the value tip); empty for a strain, a rotation, a mode shape or no
// component. By the results layout of the element type: bars hold forces
// (1-3) and moments (4-6), plane, shell and solid elements stresses (1-6
// the surfaces' of a shell, 7-12 its middle surface's); every type holds
// forces (13-15) and moments (16-18) per unit length. A node translation is
// a length, its velocity a length per time, its acceleration per time
// squared.
QString ComponentUnit(const ChartQuantity& q, const ChartUnits& u, bool brackets);

// The type of the elements a chart of element component c shows: the first
// element it was built from, else that of the visible elements holding the
// component (a surface's or solid's before a bar's: a chart without its
// elements is sampled over a map); 0 when none holds it.
int ChartElementType(const ModelStore& s, const TDataWykres& t, int component);

// The value tip's two lines for point (x, v): the abscissa with the length
// unit, nothing (a static run) or the time unit (a time history) by the
// run's first two integers, and the value with its unit.
struct ValueTip {
    QString X, Y;
};
ValueTip ChartValueTip(double x, double v, int runKind, int runMethod, const ChartQuantity& q,
                       const ChartUnits& u);

// The first point of any series within 1 pixel of (px, py): its 1-based
// number and series, or 0 when none.
struct ChartHit {
    int Point = 0, Series = 0;
};
ChartHit ChartPointAt(const TDataWykres& t, int w, int h, int px, int py);

} // namespace kelta
