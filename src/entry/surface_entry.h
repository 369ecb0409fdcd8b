#pragma once
// The surface window's logic: a triangle or quadrangle spanned on corner
// points (its sides made as lines, with the merge and divide offers) or on
// side lines (each side a line or a chain of lines joined into a multiline),
// its group, plate or shell type, material and thickness; the edit of a
// surface; and the joining of lines or points into one side or edge.

#include <QString>
#include <array>
#include <vector>

#include "core/neighbours.h"
#include "entry/entry_command.h"
#include "entry/line_entry.h"

namespace kelta {

class ModelStore;

// TworzMultilinieLinie: one line is itself; several lines that form a chain
// give the existing multiline of the same points and lines (in the same or
// the reversed order) or a new one (its group set empty until a surface or
// solid takes it; its division count `divisions`). 0 when the lines do not
// form a chain or are no lines.
int TworzMultilinieLinie(ModelStore& store, const std::vector<int>& lines, int divisions);

// TworzMultiliniePunkty: the existing line through exactly these points, or
// a new line or multiline through them (group {0}; its count by the shape's
// rule; each segment an existing line or a new straight one). 0 after the
// message when two consecutive points are closer than the merge precision
// or a number is no point.
int TworzMultiliniePunkty(ModelStore& store, Uses<ModelViewControls, MessagePresenter> nb,
                          const std::vector<int>& points, const LineShape& shape);

// The points of a line from end to end: a straight line's two, an arc's
// start and end, a multiline's chain. Empty for no line.
std::vector<int> LineEnds(const ModelStore& store, int line);

struct SurfaceRequest {
    bool OnLines = false; // "Rozpięta": on points (false) or on lines
    int Corners = 4;      // 3 "Trójkątna" or 4 "Czworokątna"
    std::array<int, 4> Fields{1, 1, 1, 1};
    std::array<std::vector<int>, 4> Inner; // the Shift lists of the four fields
    QString Group;
    QString ElementType;
    QString Material; // the material list's text, its index above 0
    int MaterialIndex = 0;
    QString Thickness = QStringLiteral("0,15");
    LineShape SideShape;       // how the sides spanned on points are divided
    int EditedSurface = 0;     // the surface being edited, 0 when adding
};

enum class SurfaceOutcome { Made, Found, Refused, Cancelled };

struct SurfaceResult {
    SurfaceOutcome Outcome = SurfaceOutcome::Refused;
    int Surface = 0;
    int Group = 0;
    bool CloseWindow = false;
};

using SurfaceEntryUses =
    Uses<ModelFileControls, ModelViewControls, SchemeListControls, StatusControls, UndoControls,
         RegisterWindowLink, PointerState, MonitorLog, SolidViewServices, MeshServices, MessagePresenter>;
// OKDodajPowierzchnie with the add or apply around it (BitBtn1Click after
// its material question): one undo step, none when refused before anything
// changed or when cancelled; a failed side leaves no trace.
SurfaceResult AddSurface(ModelStore& store, SurfaceEntryUses nb, const SurfaceRequest& request);

// SpeedButton4Click2: a thickness entry (group 2, kind 1) named "t" and the
// first free number, cell 1 the thickness, cells 2..4 "0,0"; when an equal
// one exists, message 46 offers it. Returns the entry used, 0 when the
// register is full (shown).
int ThicknessEntry(ModelStore& store, Uses<MessagePresenter> nb, const QString& thickness);

// The names the surface window's material list offers after "NONE":
// entries of kinds 1.1 and 1.2.
QStringList SurfaceMaterialChoices(const ModelStore& store);

} // namespace kelta
