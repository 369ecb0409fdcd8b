#pragma once
// The load-scheme toolbar's work on the register: the lists rebuilt from the
// scheme entries (kind 3.9: name, number, category), a scheme added, renamed,
// deleted with its loads, and the gravity entry of a scheme. Schemes lie in
// the register in the order of their numbers 1..n.

#include <QString>
#include <QStringList>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// What the rebuild gives the toolbar: the scheme list ("NONE", then the
// names in register order) and the highest scheme number. Entries whose
// number is not 1..255 are skipped; the name and category tables follow.
struct SchemeLists {
    QStringList Names;
    int Highest = 0;
};
SchemeLists OdtworzSchemy(ModelStore& store, const QStringList& categoryNames);

// A typed scheme name is taken unless it is empty, one blank or two blanks.
bool SchemeNameAccepted(const QString& text);

enum class SchemeChange { Done, Refused, RegisterFull };

// "DODAJ" then "Akceptuj": a new last entry of kind 3.9 numbered one above
// the highest, with the category name at position category of
// categoryNames. A full register (256 entries) or a highest scheme of 255
// refuses; the register stays as it was.
SchemeChange DodajSchemat(ModelStore& store, const QString& name, int category,
                          const QStringList& categoryNames);

// "EDIT" then "Akceptuj": the entry whose number is scheme takes the name and
// the category; Refused when no entry has that number (nothing changes).
SchemeChange EdytujSchemat(ModelStore& store, int scheme, const QString& name, int category,
                           const QStringList& categoryNames);

// "USUN": every load entry of the scheme goes (its scheme entry too), and
// the load entries of later schemes are numbered one lower. Refused when no
// scheme entry has that number.
SchemeChange UsunSchemat(ModelStore& store, Uses<RegisterWindowLink> nb, int scheme);

// "+GRAV": the scheme's gravity entries (kind 3.4) go; then, with the button
// down in a scheme of the permanent category and without general units, one
// gravity entry "G", scheme, "-1,0" (the unit weight once, down), "z" (3D) or "y" (2D) is added and
// attached to every object. Released: the button pops up (not permanent,
// or general units). RegisterFull: no room for the entry.
enum class GravityChange { Added, Removed, Released, RegisterFull };
GravityChange UstawGrawitacje(ModelStore& store, Uses<RegisterWindowLink> nb, int scheme, bool down,
                              bool permanent);

// True when a gravity entry belongs to the scheme.
bool SchemeHasGravity(const ModelStore& store, int scheme);

} // namespace kelta
