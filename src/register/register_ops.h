#pragma once
// Operations on the property register: finding entries by their texts,
// default and unique names, repeated entries, purging unused entries,
// deleting one entry with every reference to it renumbered, starting a new
// entry, and reading time-function files (kind 3.10).
//
// Entry numbers are 1-based (1..count); "positions" are 0-based (0..count-1)
// and equal the entry's bit in the register sets of objects and mesh records.

#include <QString>
#include <array>
#include <optional>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "core/set_of_byte.h"
#include "platform/file_access.h"
#include "register/register_kinds.h"

namespace kelta {

class ModelStore;
class RegisterWindowLink;

// Stores text in a cell: cells keep at most their first 80 characters.
void StoreCell(RegisterEntry& entry, int cell, const QString& text);

// The 1-based number of the first entry whose cell 0 equals name and cell 1
// equals cell1 (exact text); 0 when none matches. Group and kind are ignored.
int NumMater(const PropertyRegister& reg, const QString& name, const QString& cell1);

// The first name prefix + N (N = 1, 2, ...) that no entry 1..count carries.
QString NumMaterStr(const PropertyRegister& reg, const QString& prefix);
// The same, trying from N = first on.
QString FreeName(const PropertyRegister& reg, const QString& prefix, int first);

// txt, or txt + "-1" when the name of the entry at position mat equals the
// name of any other entry; txt when the count is 1 or less.
QString IsNameofMaterial(const PropertyRegister& reg, const QString& txt, int mat);

// The 1-based number of the first entry other than position mat whose group
// is in groups and whose cells 1..9 equal those of entry mat; 0 when none or
// when the count is 1 or less.
int RepeatedMaterial(const PropertyRegister& reg, const SetofByte& groups, int mat);

using RegisterOpsUses = Uses<ModelFileControls, UndoControls, RegisterWindowLink>;
// Finds (and with erase deletes) the entries of the groups in groups that no
// object uses and no other entry names; entries with a group outside 1..5 are
// deleted in any case. True when an unused entry was found. With erase and a
// find, an undo snapshot is taken.
bool NotUsedMaterials(ModelStore& store, RegisterOpsUses nb, const SetofByte& groups, bool erase);

// Deletes those of the entries at the positions `replaced` that nothing
// uses any more (no object carries them, no other entry names them, as
// NotUsedMaterials judges it), and no other entry: a command that replaced
// an object's entries clears away what it made unused, never an entry the
// user typed and has not attached. Takes no snapshot: the command that
// calls it takes its own. True when an entry went.
bool PurgeReplacedEntries(ModelStore& store, RegisterWindowLink& registerWindow, const SetofByte& replaced);

// What a purge finds: the positions of the unused entries, and those it
// deletes (with erase the unused ones that may go, and in any case the
// records with no valid group). Entries are judged in register order, each
// against the entries still left before it, as one deletion after another
// would leave them.
struct PurgeFinding {
    bool Found = false;
    SetofByte Unused;
    SetofByte Deleted;
};
PurgeFinding FindUnusedEntries(const ModelStore& store, const SetofByte& groups, bool erase);

// Deletes the entries at the given positions at once, with the same result
// as deleting them one by one from the lowest: one renumbering of every
// object and mesh record.
void DeleteEntries(ModelStore& store, RegisterWindowLink& registerWindow, const SetofByte& positions);

// Deletes the entry at position nn: later entries move down one place, the
// register sets of every object, mesh element and mesh node lose bit nn and
// have their higher bits moved down, and the section and material numbers of
// objects follow their entries (an object whose section or material entry is
// deleted loses its element type, section and material). The group-name
// slots and reserved bytes stay with the record positions. False (nothing
// changed) when nn is not a position in use.
bool UsunMaterial(ModelStore& store, RegisterWindowLink& registerWindow, int nn);

// Removes member n of a set and moves every higher member down by one.
void RemoveAndShiftDown(SetofByte& set, int n);

// Starting a new entry of kind group.kind: the count rises by one, the new
// record is emptied, and its default cells are returned with a unique name.
enum class NewEntryStatus { Ok, RegisterFull };
struct NewEntry {
    NewEntryStatus Status = NewEntryStatus::Ok;
    int Number = 0; // the new entry's 1-based number
    std::array<QString, RegisterCells> Cells;
};
NewEntry BeginNewEntry(PropertyRegister& reg, int group, int kind, const NewEntryContext& context);
// Takes back the entry begun last (the add was cancelled).
void CancelNewEntry(PropertyRegister& reg, int number);
// The default name of a new entry of the kind: the prefix and the entry's row
// among its kind (entries of the kind + 1), or the next free number when that
// name is taken; empty for kinds without a prefix.
QString DefaultEntryName(const PropertyRegister& reg, int group, int kind);
// The refusal of a full register in the language.
QString RegisterFullMessage(int language);

// Reads a time-function file: one pair of reals (time and value, decimal
// point) a line, the rest of a line ignored, blank lines skipped; CR, LF and
// CR LF each end a line. Returns the number of pairs, or nothing when the
// file cannot be opened (after a few tries), is no regular file, or a line
// does not start with two numbers; fault, when given, then tells which
// file fault it was (None for a bad line).
std::optional<int> ReadTimeFunctionFile(const QString& path, platform::FileFault* fault = nullptr);
// The open dialog's caption and filter for the file.
QString TimeFunctionDialogCaption(int language);
inline constexpr const char* TimeFunctionFilter = "*.txt;;*.*";

} // namespace kelta
