#pragma once
// A dimension line or pinned label of the model view. The model file keeps
// each one as a 162-byte record (little-endian, packed); this is the record in
// memory, written and read field by field.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/point3d.h"

namespace kelta {

struct ViewAnnotation {
    int32_t Item1 = 0;   // result point index (kind 0), node or -element (kind 7), ...
    int32_t Item2 = 0;   // node / -element / object (kind 5); >0 when Item1 is a node (kind 7)
    int32_t LabelX = 0;  // label position in pixels of the drawing area
    int32_t LabelY = 0;
    TPoint3D A, B;       // the two measured model points of a dimension line
    TPoint3D C, D;       // the two ends of the drawn dimension line
    uint8_t Follow = 0;  // 1 while being dragged into place: the dimension line follows its label
    uint8_t ModelView = 0; // 1 made in the model view, 0 made in the mesh or results view
    QString Text;        // up to 80 characters; "$" and a digit select a Greek prefix
    uint8_t Kind = 0;    // 0..7
    uint8_t FontStyle = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    int32_t Colour = 0;  // 24-bit RGB, red in the low byte
    int32_t FontHeight = 0;
    uint8_t FontCharset = 0;
};

// A new all-zero record linked at the head of a list (newest first); the
// caller fills it through the reference.
inline ViewAnnotation& NewWymiaryImage(std::vector<ViewAnnotation>& annotations) {
    annotations.insert(annotations.begin(), ViewAnnotation());
    return annotations.front();
}

} // namespace kelta
