#pragma once
// Dimension lines and pinned labels (the view annotations) drawn over the
// picture on the drawing area: all of them after each copy of the bitmap,
// or only the newest with the inverting pen while a label is dragged.

#include <QFont>
#include <QLine>
#include <QPoint>
#include <QRgb>
#include <vector>

class QPainter;

namespace kelta {

class DimensionControls;
class ModelStore;
class ResultScene;
class ViewState;
struct ViewAnnotation;

struct AnnotationCanvas {
    AnnotationCanvas(ModelStore& store, const ViewState& view, QPainter& canvas)
        : Store(store), View(view), Canvas(canvas) {}
    ModelStore& Store; // the label position and a dragged line's ends are stored
    const ViewState& View;
    QPainter& Canvas;
    QFont LabelFont; // the label font, given back to the canvas at the end
    QRgb Background = 0xFFFFFFFFu;
    bool Snapshot = false;                    // "Zdjęcie" taking a picture: texts on white
    bool Show[3] = {true, true, true};        // the dimension window's show switches
    QPoint PressPoint, LastPoint;             // the editor's mouse state
    const ResultScene* Results = nullptr;     // result points of kind 0
    DimensionControls* Entry = nullptr;       // the dimension window
};

// RysujWymiarOdswiez: all annotations (all 1, in copy mode) or only the
// newest (all 0, for the inverting pen).
void RysujWymiarOdswiez(AnnotationCanvas& c, int all);
// RysujWymiar: one dimension line; with View set its text too, and the
// label's position is stored.
void RysujWymiar(AnnotationCanvas& c, ViewAnnotation& rec, bool View);

// The line angle S (radians, y down) of the screen direction C -> D.
double DimensionAngle(QPoint C, QPoint D);
// The strokes of a dimension line of the kind between the projected points:
// the line itself (none when C and D are one pixel), the two extension lines
// and, for kinds 2 to 4, the oblique ticks at both ends.
std::vector<QLine> DimensionStrokes(QPoint A, QPoint B, QPoint C, QPoint D, int kind);

} // namespace kelta
