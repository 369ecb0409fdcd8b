#pragma once
// "Kopiuj z...": the attributes of one object (its material and section or
// thickness, its loads of the shown scheme, or its supports) given to the
// selected objects of its kind. The context menu enters the mode with the
// right-clicked object as the first target; Shift-clicks and rubber boxes add
// targets; a plain click on the source copies.

#include <QString>
#include <array>

namespace kelta {

class ModelStore;

// What is copied (the Tag of "Kopiuj z...").
enum class CopyWhat { MaterialAndParameters = 0, Loads = 1, Supports = 2 };

// Entering the mode: every selection flag cleared, the anchor (the object
// the menu was opened on) selected. False when the anchor is no object.
bool StartCopyFrom(ModelStore& store, int anchor);

// The copy from object source to object target:
//  - material and parameters: the target's own material entries and its
//    thickness and section entries give way to all of the source's, and it
//    takes the source's element type and its section and material bytes;
//  - loads: the source's load entries of the scheme shown join the target's
//    (an entry whose scheme is no integer belongs to no scheme);
//  - supports: the source's boundary-condition entries join the target's.
// Then a line target keeps at least one division, and one exactly for the
// element types that are one element per line.
void CopyAttributes(ModelStore& store, int source, int target, CopyWhat what, int scheme);

// A click (no drag) in the copy mode, on the picked object (0 or less:
// nothing picked).
enum class CopyClick {
    Added,   // Shift on an object of the anchor's kind: selected, the new anchor
    Left,    // nothing picked: the mode ends, the selection stays
    Ignored, // an object of another kind
    Copied,  // the picked object was the source: every selected object of its kind got its attributes
};
CopyClick KopiujZClick(ModelStore& store, int& anchor, int picked, bool shift, CopyWhat what, int scheme);

// The hint window's four lines of the mode, in the language.
std::array<QString, 4> CopyFromHints(int language);

} // namespace kelta
