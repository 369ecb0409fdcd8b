#pragma once
// The group list window's logic: which named groups are drawn, one group
// shown alone, and the deletion of groups, which renumbers the groups after
// each deleted one in the objects' (or, with results loaded, the mesh
// elements') group sets, moves the names down and keeps the tool windows'
// remembered groups pointing at the same groups.

#include <QStringList>
#include <vector>

namespace kelta {

class ModelStore;

// The names of groups 1 .. the group count, item k for group k + 1.
QStringList GroupListNames(const ModelStore& store);

// The elements drawn by group: those whose group set meets the visible
// groups (every element while group 0 is visible).
int VisibleElementCount(const ModelStore& store);

// A tick changed on the item of `group` (1-based): group 0 leaves the
// visible groups, the group joins or leaves them; while the mesh is shown
// the shown element count follows the visible groups.
void TickGroup(ModelStore& store, int group, bool ticked);
// "Wybierz wszystko": groups 1 .. G visible (not 0: objects in no named
// group hide); "Odznacz wszystko": none; "Wszystkie": group 0, every element
// shown. Each switches the mouse lock's result components off.
void TickAllGroups(ModelStore& store);
void UntickAllGroups(ModelStore& store);
void ShowAllGroups(ModelStore& store);
// The double click: `group` alone visible.
void ShowGroupAlone(ModelStore& store, int group);

// Deletes the groups listed (1-based, any order): one pass over the group
// sets with a map of old to new numbers, the names moved down, the visible
// groups {0}. With results loaded the mesh elements' sets change (the
// objects belong to the stored mesh), otherwise the objects' sets and the
// remembered group indexes (a deleted one becomes 0 "ALL", a later one
// moves down). Returns whether anything was deleted.
bool DeleteGroups(ModelStore& store, std::vector<int> groups);

// The group reset of the cleaning at 256 groups: every element's (mesh
// shown) or every object's group set {0}, no named groups.
void ResetGroups(ModelStore& store);

} // namespace kelta
