#pragma once
// The inspection commands of the context menu: "Info" (coordinates, length,
// area, volume or centre of the item), "Przemieszczenia" (a node's six
// displacement values) and "Siły wewnętrzne" (an element's internal forces).
// Each shows the value-labels window at the item with a title and the
// dimensions bar with a caption, and leaves the editor in a display mode.

#include <QPoint>
#include <QString>

#include "editor/hover_readouts.h"

namespace kelta {

class ModelStore;
class ViewState;

struct Inspection {
    bool Shown = false;  // the value-labels window is shown (an item it measures)
    QString BarCaption;  // the dimensions and labels bar's caption
    ValueTipTexts Tip;   // its title and lines (Prepared false: the lines stay as they were)
    bool HasPixel = false;
    QPoint Pixel;        // where the window is shown
    uint8_t Mode = 0;    // the display mode the command leaves the editor in
};

// What the inspections read besides the store and the view: the side
// panel's kind word, number and family word (Label7, Label8, Label9) as
// the hover read-out left them, and the area unit of the units window.
struct InspectionInputs {
    QString Label7, Label8, Label9;
    QString AreaUnit = QStringLiteral("m2");
};

// "Info" on the item (object in the model view; node or element otherwise).
Inspection InfoOf(const ModelStore& store, const ViewState& view, int item, const ReadoutSettings& s,
                  const InspectionInputs& in);
// "Przemieszczenia" on the item.
Inspection DisplacementsOf(const ModelStore& store, const ViewState& view, int item, const ReadoutSettings& s,
                           const InspectionInputs& in);
// "Siły wewnętrzne" on the item: the element read-out's lines made afresh
// for this element; a family that prepares none shows the title alone.
Inspection InternalForcesOf(const ModelStore& store, const ViewState& view, int item, const ReadoutSettings& s);

} // namespace kelta
