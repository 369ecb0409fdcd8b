#pragma once
// The set-ups by which the model window's editing commands prepare the group
// tool window (group, ungroup, attach, delete, division, flip, search) and
// the copy and move window. Each set-up checks its guard and returns what
// the window is to show; nothing when the guard fails, and then the command
// does nothing at all. The model changes only later, when the user presses
// the tool window's main button.

#include <optional>

#include "core/tool_window_setups.h"

namespace kelta {

class ModelStore;

// The commands that set the group window up, by their handlers.
enum class GroupTrigger {
    Grupuj,       // Grupuj2Click, code 2
    Odgrupuj,     // Odgrupuj1Click, code 12
    Przydziel,    // PrzydzielElementy, code 9
    Usun,         // Usu1Click, code 3
    UsunElementy, // Usuelementy1Click, code 11
    PodzialLinii, // PodzialLinii1, code 4
    PrzezRozmiar, // przezRozmiar2Click, code 10
    DzielLinie,   // Dziellinie1Click, code 5
    NaCzesci,     // NaCzesci1Click, code 13
    Flip,         // Flip1Click, code 8
    Wyszukaj,     // Wyszukaj1Click, code 6 with the model shown, else 7
};

// What the set-ups read.
struct GroupSetupInputs {
    int Code = 0;                // the code the window holds now
    int SpinValue = 1;           // its spin edit now
    bool ModelShown = true;      // ModelViewShown
    bool MeshButtonDown = false; // "Gen. MES"
    bool ResultsLoaded = false;
    // The context menu's object, already checked (0 none), and the division
    // count it has when it is a line.
    int Target = 0;
    std::optional<int> TargetDivisions;
    float MaxElementSize = 0.2f;
    int Precision = 3; // "Precyzja liczb"
};

// The largest count of the division set-ups.
constexpr int MaxDivisionCount = 32000;

std::optional<GroupWindowSetup> GroupSetup(GroupTrigger trigger, const GroupSetupInputs& in);

// The copy (KopiujGrupy) and move (Przesu1Click) set-ups. copyWindowOpen:
// the copy window is slid in now (possible for the move set-up in an empty
// model); the set-up then ends after its strip.
CopyWindowSetup CopySetup(const ModelStore& store, bool move, bool copyWindowOpen);

// The group list window's items: the names of groups 1..count and whether
// each is visible.
struct GroupListItem {
    QString Name;
    bool Checked = false;
};
std::vector<GroupListItem> GroupListItems(const ModelStore& store);

} // namespace kelta
