#pragma once
// The kinds of the property register: 36 kinds in 5 groups, their captions in
// both languages, the name prefix of a new entry, the caption, default text
// and pick list of each value column. Everything here is data; the register
// window, the entry windows and the consumers of the cells read it.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/model_records.h"

namespace kelta {

constexpr int RegisterGroupCount = 5;

// How the default text of a new entry's cell is found.
enum class CellDefault : uint8_t {
    Text,      // the fixed text of the column
    Scheme,    // the load scheme chosen in the model window
    Support2D, // "Yes" in a 2D model, "No" in a 3D model
    Category,  // the scheme category chosen in the pick list
    DataFile,  // the time-function file chosen in the open dialog
    DataCount, // the number of pairs read from that file ("0" without one)
};

// The pick lists offered while a cell is edited.
enum class PickListId : uint8_t {
    None,
    NoYes,
    GlobalLocal,
    LoadDirection,    // kinds 3.1, 3.2 and 3.3
    GravityDirection, // kind 3.4
    MassDirection,    // kinds 3.6 and 3.8
    SchemeCategory,   // kind 3.9, in the current language
    Gas,
    YieldDirection,
    YieldCriterion,
};

struct RegisterColumn {
    uint8_t Cell;
    const char* Polish;  // nullptr: the column has no caption
    const char* English; // nullptr: the same as the Polish caption
    const char* Default; // the text of CellDefault::Text
    PickListId Pick = PickListId::None;
    CellDefault Rule = CellDefault::Text;
};

struct RegisterKindInfo {
    uint8_t Group;
    uint8_t Kind;
    const char* Polish;
    const char* English;
    const char* Prefix;                  // empty: a new entry starts without a name
    std::vector<RegisterColumn> Columns; // with a caption or a default, by cell
};

// What a new entry's defaults depend on.
struct NewEntryContext {
    int Scheme = 1;       // load scheme chosen in the model window
    bool Model3D = false; // the units window's 2D or 3D switch
    QString Category;     // item chosen in the scheme category pick list
    QString DataFile;     // time-function file of kind 3.10
    int DataCount = 0;    // pairs read from it
};

// A gravity entry (3.4) is a factor of the material's unit weight (cell 3 of
// its material, the weight of a unit volume): the self-weight the program's
// gravity commands add is its unit weight once, down the vertical axis.
inline constexpr const char* SelfWeightFactor = "-1,0";

// The whole table, kinds in group order.
const std::vector<RegisterKindInfo>& RegisterKinds();
// The kind g.k, or nullptr when the pair is not a kind.
const RegisterKindInfo* FindRegisterKind(int group, int kind);
// The number of kinds of group g (0 for a group outside 1..5).
int RegisterKindCount(int group);

// Captions of a group's and a kind's tree nodes in the language.
QString RegisterGroupCaption(int group, int language);
QString RegisterKindCaption(int group, int kind, int language);
// The name prefix of a new entry of the kind (empty for 3.7, 3.9 and pairs
// that are no kind).
QString RegisterKindPrefix(int group, int kind);
// The caption of column cell (0..10) of the kind in the language; empty when
// the column has none.
QString RegisterColumnCaption(int group, int kind, int cell, int language);
// The pick list of a cell of the kind in the language; empty when there is none.
QStringList RegisterPickList(int group, int kind, int cell, int language);
QStringList PickListItems(PickListId id, int language);
// The six scheme categories in the language ("Inne" .. "Temp").
QStringList SchemeCategoryNames(int language);

// The cells of a new entry of the kind, name excluded (cell 0 stays empty:
// the name is given by the register, which knows the other entries). Pairs
// that are no kind and kind 3.7 give empty cells.
std::array<QString, RegisterCells> DefaultCells(int group, int kind, const NewEntryContext& context);

} // namespace kelta
