#pragma once
// Tidying the object table: merging duplicate points, lines, multilines,
// surfaces and solids into one survivor each (PorzadkujData), and packing
// the table so that the live objects are numbered 1..N without gaps
// (FullCleaning). Both keep every reference pointing at the same object as
// before: object lists, the register cells that name objects, and section
// entries. A line, surface or solid that names an object being removed is
// removed with it, never reshaped and never left to point at whatever gets
// that number next.
//
// Both run in time linear in the model: merges and renumberings are gathered
// into one map and applied in one pass.

#include <cstdint>
#include <span>
#include <vector>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;
struct OptionsSettings;

// Register kinds whose cells hold object numbers, and how: for kind
// Group.Kind, the cells that must hold integers and those where anything
// else counts as "no object".
struct ObjectCells {
    uint8_t Group, Kind;
    std::vector<int> MustBeInteger;
    std::vector<int> MayBeText;
};
const std::vector<ObjectCells>& ObjectNumberCells();

// Renumbers the register cells that name objects: a cell naming object o
// becomes map[o] ("0" when map[o] is 0, the object removed). Objects beyond
// the map stay. A must-be-integer cell that is not an integer is left alone.
void RenumberRegisterObjects(ModelStore& store, const std::vector<int32_t>& map);
// The single replacement co -> naco in those cells.
void SprawdzTabMaterialow(ModelStore& store, int co, int naco);

using ModelCleaningUses = Uses<StatusControls, RegisterWindowLink, MonitorLog>;
// Merges the duplicates among objects odnod..donod (points, then lines,
// multilines, surfaces and solids) into their survivors, logging each merge.
// Merged objects stay in the table as deleted until FullCleaning. The
// register keeps every entry, attached or not.
// options: "Dołącz parametry obiektu", "Dołącz obciążenia" and
// "Dołącz warunki brzegowe" decide which register entries and the element
// type go to the survivor. Returns the number of objects merged.
int PorzadkujData(ModelStore& store, ModelCleaningUses nb, const OptionsSettings& options, int odnod,
                  int donod);

// Removes deleted and group-less objects and everything built on them, packs
// the table, renumbers every reference, repairs section entries and shrinks
// the storage. Returns the number of objects removed. oldToNew, when given,
// receives the renumbering: oldToNew[o] is the new number of object o
// (0 for an object removed), for o = 1..the count before (index 0 unused),
// so that a caller holding object numbers from before can follow them.
// firstRepaired, when given, receives the lowest number (from before) of
// an object whose section entry was repaired, 0 when none was.
int FullCleaning(ModelStore& store, ModelCleaningUses nb, std::vector<int32_t>* oldToNew = nullptr,
                 int* firstRepaired = nullptr);

// The same cleaning after a command that appended objects firstNew..N and
// changed only the older objects listed in touched (ascending): when every
// older object stays, only the new and touched objects are examined and
// renumbered, and the result is FullCleaning's. Otherwise FullCleaning runs.
int CleaningAfterAdd(ModelStore& store, ModelCleaningUses nb, int firstNew, std::span<const int> touched,
                     std::vector<int32_t>* oldToNew = nullptr);

} // namespace kelta
