#pragma once
// The line window's logic: the construction of a straight line, an arc or a
// multiline between points (OKDodajLinie), the rule of its division count,
// and the add or apply command (BitBtn1Click after its questions): a new line
// with its type, material and section, the "@" copy of a section turned by
// another rotation, and the edit of an existing line.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/model_records.h"

#include "core/neighbours.h"
#include "entry/entry_command.h"
#include "entry/line_crossings.h"

namespace kelta {

class ModelStore;

// The window's choices that shape a line.
struct LineShape {
    bool Arc = false;            // "Typ linii": "Łuk"
    bool ManualDivision = false; // "Podział": "Ręczny"
    int ManualCount = 4;         // the count for "Ręczny" (1..250)
};

// The division count of a line of length L by the "Automat" rule: L over
// the maximum element size, rounded to the nearest integer, within 1..32000.
int AutomaticDivisions(double L, double maxElementSize);
// The count line Num gets: manual, or automatic from its length (a straight
// line: its ends; a multiline: the chord from its first to its last point;
// an arc: the sum of 100 chords along it); types 1 and 18..20 always 1.
int LineDivisionCount(ModelStore& store, int Num, const LineShape& shape);
// The length the automatic count of line Num is taken from.
double LineRuleLength(ModelStore& store, int Num);

struct LineConstruction {
    int First = 0, Second = 0, Centre = 0; // point numbers; Centre for an arc
    std::vector<int> Inner;               // a multiline's inner points, in order
    int ElementType = 0;
    int Group = 0;
    bool SurfaceSide = false; // a side of a surface: never an arc, stays one object
    LineShape Shape;
};

enum class LineOutcome { Made, Found, Refused, Cancelled };

struct LineBuilt {
    LineOutcome Outcome = LineOutcome::Refused;
    // The line after the model was cleaned (0 when it was cut and deleted,
    // or none was made): the number callers may use.
    int Line = 0;
    // The lines the add made (the line, its new segments, the halves it was
    // cut into), numbered as after the cleaning.
    AddedLines Added;
    bool Divided = false; // a merge or divide offer was accepted
    // When the model was cleaned after the divisions: oldToNew[o] is the new
    // number of object o (0 removed); empty when nothing was renumbered.
    std::vector<int32_t> Renumbered;
};

using OKDodajLinieUses = Uses<ModelViewControls, StatusControls, RegisterWindowLink, MonitorLog,
                              SolidViewServices, MeshServices, MessagePresenter>;
// OKDodajLinie: checks the points, finds an existing line with the same
// points or makes a new one, then offers the merges and divisions of its
// crossings and cleans the model when anything was divided. Every refusal is
// shown and changes nothing. memory carries the offers' answers across the
// calls of one command; once it holds Cancel nothing more is made.
LineBuilt OKDodajLinie(ModelStore& store, OKDodajLinieUses nb, const LineConstruction& request,
                       OfferMemory& memory);

// What the line window holds when "Dodaj" runs (after its material and
// section questions).
struct LineRequest {
    int First = 1, Second = 1, Centre = 1;
    std::vector<int> Inner;
    LineShape Shape;
    QString Group;
    QString ElementType;
    QString Material; // the material list's text, its index above 0
    int MaterialIndex = 0;
    QString Section; // the section list's text, its index above 0
    int SectionIndex = 0;
    int Rotation = 0;   // degrees
    int EditedLine = 0; // the line being edited, 0 when adding
};

struct LineResult {
    LineOutcome Outcome = LineOutcome::Refused;
    int Line = 0;
    int Group = 0;
    // A section copy made for another rotation ("@"): the name the section
    // list shows and selects.
    QString NewSection;
    bool CloseWindow = false; // an edit ends with the window closed
};

using AddLineUses =
    Uses<ModelFileControls, ModelViewControls, SchemeListControls, StatusControls, UndoControls,
         RegisterWindowLink, PointerState, MonitorLog, SolidViewServices, MeshServices, MessagePresenter>;
// BitBtn1Click from its step 4 on: the edit of a line, or the add with its
// attributes; one undo step (none when cancelled), the mesh regenerated.
LineResult AddLine(ModelStore& store, AddLineUses nb, const LineRequest& request);

// A new straight line between two points of group {0, group}: its ends
// swapped when it runs right to left on the screen, its count by the rule.
int NewStraightLine(ModelStore& store, Uses<ModelViewControls> nb, int a, int b, int type, int group,
                    const LineShape& shape);

// An object edited with "NONE" as its type: it loses its type, material and
// section and its register entries of materials, thicknesses, sections and
// nonlinearity (loads and supports stay), and so do its mesh elements.
void StripAttributes(ModelStore& store, int k);

// The object loses the register entries the predicate names.
void ClearRegisterKinds(ModelStore& store, ModelObject& object, bool (*of)(const RegisterEntry&));

// The names the material list offers after "NONE": entries of kinds 1.1 and
// 1.3 in register order; the section list: entries of kind 2.2.
QStringList MaterialChoices(const ModelStore& store);
QStringList SectionChoices(const ModelStore& store);

// The register number of the first entry of the given kinds named name; 0 none.
int MaterialEntry(const ModelStore& store, const QString& name);
int SectionEntry(const ModelStore& store, const QString& name);

} // namespace kelta
