#pragma once
// The preview box under "Element" in the model window's side panel
// (PaintBox3): a sketch of the hovered item seen from the view's direction,
// every direction 30 pixels long from the middle of the box. A line shows
// its direction with "1" and "2", a surface or solid its first two sides with
// "1", "2", "3", a mesh element its local axes "X" and "Y".

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <vector>

#include "core/point3d.h"

namespace kelta {

class ModelStore;
class ViewState;

struct PreviewSketch {
    bool Drawn = false; // false: the box keeps its picture
    QRgb Background = 0;
    QRgb Ink = 0;       // lines and texts (the axes colour)
    int FontHeight = 5; // pixels
    struct Segment {
        QPoint From, To;
    };
    struct Text {
        QPoint TopLeft;
        QString Value;
    };
    std::vector<Segment> Lines;
    std::vector<Text> Texts;
};

// DrawObjectPreview of item n for a box of the given size: n an object
// number when inObjects, else a mesh element number; 0 draws nothing.
// Items outside their tables, and an element whose nodes lie outside the node
// table (a "CONTACT" element has one node), leave the box cleared.
PreviewSketch DrawObjectPreview(const ModelStore& store, const ViewState& view, int n, bool inObjects, QSize box);

// The 30-pixel direction of v (v / (|v| / 30); a zero vector stays zero).
TPoint3D ThirtyPixels(const TPoint3D& v);

} // namespace kelta
