#pragma once
// "Edytuj" of the context menu: the tool window that matches the object
// (lines, surfaces, solids) opened on it with its data, so that its "Dodaj"
// changes the object instead of adding one. What the window's fields get is
// decided here; the window applies it.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kelta {

class ModelStore;
struct ViewAnnotation;

// What "Edytuj" fills into the lines (8), surfaces (9) or solids (11)
// tool window before it edits object n: the window's Tag becomes n + 1.
// Lists hold "NONE" first; a selected index of 0 is "NONE".
struct ObjectEditFields {
    int Window = 0; // 0: nothing opens (a point, or no object)
    int Object = 0;
    std::array<int, 4> Points{}; // "PUNKT 1" .. "PUNKT 4" (lines use 1, 2 and, for an arc, 3)
    QString ElementTypeName;     // the type list's item of that name; empty: its first item
    QStringList Materials;       // "MATERIAŁ"
    int MaterialIndex = 0;
    QStringList Parameters;      // "PARAMETRY" of lines
    int ParameterIndex = 0;
    std::optional<int> Rotate;   // "ROTATE" of lines, from the attached section
    int Divisions = 0;           // lines: the division count
    QString ElementSize;         // lines: the element size, with the decimal comma
    bool Arc = false;            // lines: "Łuk" and the third point shown
    std::optional<QString> Thickness; // surfaces: "GRUBOŚĆ" (unset: left as it is)
    bool Quadrilateral = false;  // surfaces: "Czworokątna" and "PUNKT 4" shown
    bool operator==(const ObjectEditFields&) const = default;
};

// The object the edit works on: the whole context item, an object 1..N of
// the model view that is not deleted; 0 otherwise.
int EditTarget(const ModelStore& store, int contextItem);

// The fields of the tool window for object n (ObjectEditFields.Window 0:
// nothing to open, for a point or no object).
ObjectEditFields EditFieldsOf(const ModelStore& store, int n);

// The label j (1 newest) that a context item below minus the element count
// names, or nullptr when the list is shorter or the item is no label.
const ViewAnnotation* LabelOfItem(const ModelStore& store, int contextItem);

} // namespace kelta
