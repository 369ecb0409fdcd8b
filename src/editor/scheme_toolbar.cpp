/*
 * Edits load schemes and their gravity loads directly in the register, where a scheme is one entry
 * and its loads are further entries carrying the same scheme number. OdtworzSchemy derives the
 * name table, the category table and the scheme count from those entries, and DodajSchemat runs it
 * first to find the next free number. Deletions go through one helper that walks the register
 * while it shrinks. Register entries are counted from 1, but UsunMaterial and the objects'
 * register sets count from 0, hence the "- 1" at those calls.
 */
#include "editor/scheme_toolbar.h"

#include <utility>

#include "core/language.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr uint8_t LoadGroup = 3, GravityKind = 4, SchemeKind = 9;

bool IsScheme(const RegisterEntry& e) {
    return e.Group == LoadGroup && e.Kind == SchemeKind;
}

// The scheme entry of the number, 0 when none.
int SchemeEntry(const ModelStore& s, int scheme) {
    // SchemeNumber yields an optional, and an empty one equals no number, so an entry with an
    // unreadable number cell is passed over. With duplicates the first entry wins.
    for (int e = 1; e <= s.Register.Count; ++e)
        if (IsScheme(s.Register.Entry(e)) && SchemeNumber(s.Register.Entry(e)) == scheme) return e;
    return 0;
}

QString CategoryName(const QStringList& names, int category) {
    return category >= 0 && category < names.size() ? names[category] : QString();
}

// Deletes every load entry for which the test holds, from the first on
// (UsunMaterial counts positions from 0).
template <class F> void DeleteLoadEntries(ModelStore& s, Uses<RegisterWindowLink> nb, F doomed) {
    // Count is read again on each pass because deletions shrink it. If entries 4 and 5 are both
    // doomed, deleting 4 moves 5 into its place and e stays at 4 to test it. When UsunMaterial
    // returns false, e moves on, so a refused deletion cannot stall the loop.
    for (int e = 1; e <= s.Register.Count;) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (r.Group == LoadGroup && doomed(r) && UsunMaterial(s, nb.Get<RegisterWindowLink>(), e - 1))
            continue; // the next moved here
        ++e;
    }
}

} // namespace

SchemeLists OdtworzSchemy(ModelStore& s, const QStringList& /*categoryNames*/) {
    SchemeLists l;
    l.Names << QStringLiteral("NONE");
    for (int e = 1; e <= s.Register.Count; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (!IsScheme(r)) continue;
        // A number outside 1..255 names no slot of the tables: the entry is left out.
        const int n = SchemeNumber(r).value_or(0);
        if (n < 1 || n > MaxSchemeNumber) continue;
        // The table gets the name cut to RegisterCellLength, the list gets the whole cell. If two
        // entries share a number, both names are listed but the later one stays in the table.
        s.Settings.SchemeNameTable[size_t(n)] = r.Cells[0].left(RegisterCellLength);
        l.Names << r.Cells[0];
        l.Highest = std::max(l.Highest, n);
        // By what the cell names, in either language.
        const int category = SchemeCategoryOfName(r.Cells[2]);
        // An unrecognised category leaves the slot's earlier value in place.
        if (category >= 0 && category < 6) s.Settings.SchemeCategory[size_t(n)] = uint8_t(category);
    }
    // This is the highest number, not the number of entries: schemes 1 and 3 alone give 3.
    s.Header.SchemeCount = l.Highest;
    return l;
}

bool SchemeNameAccepted(const QString& text) {
    return !text.isEmpty() && text != QLatin1String(" ") && text != QLatin1String("  ");
}

SchemeChange DodajSchemat(ModelStore& s, const QString& name, int category,
                          const QStringList& categoryNames) {
    if (!SchemeNameAccepted(name)) return SchemeChange::Refused;
    // The rebuild runs before the capacity test, so the tables and SchemeCount are refreshed even
    // when RegisterFull is returned.
    const int highest = OdtworzSchemy(s, categoryNames).Highest;
    if (s.Register.Count >= RegisterSize || highest >= MaxSchemeNumber) return SchemeChange::RegisterFull;
    const int scheme = highest + 1;
    RegisterEntry& e = s.Register.Entry(++s.Register.Count);
    e.ClearEntry();
    e.Group = LoadGroup;
    e.Kind = SchemeKind;
    e.Cells[0] = name.left(RegisterCellLength);
    e.Cells[1] = QString::number(scheme);
    e.Cells[2] = CategoryName(categoryNames, category);
    s.Settings.SchemeNameTable[size_t(scheme)] = e.Cells[0];
    // The table takes a category limited to 0..5, while the cell above takes the name at that
    // position, or an empty text if the list has none.
    s.Settings.SchemeCategory[size_t(scheme)] = uint8_t(std::clamp(category, 0, 5));
    s.Header.SchemeCount = scheme;
    return SchemeChange::Done;
}

SchemeChange EdytujSchemat(ModelStore& s, int scheme, const QString& name, int category,
                           const QStringList& categoryNames) {
    if (!SchemeNameAccepted(name)) return SchemeChange::Refused;
    // The name is checked and the entry looked up before anything is written, so a refusal leaves
    // the store unchanged.
    const int e = SchemeEntry(s, scheme);
    if (e == 0) return SchemeChange::Refused;
    RegisterEntry& r = s.Register.Entry(e);
    r.Cells[0] = name.left(RegisterCellLength);
    r.Cells[2] = CategoryName(categoryNames, category);
    s.Settings.SchemeNameTable[size_t(scheme)] = r.Cells[0];
    s.Settings.SchemeCategory[size_t(scheme)] = uint8_t(std::clamp(category, 0, 5));
    return SchemeChange::Done;
}

SchemeChange UsunSchemat(ModelStore& s, Uses<RegisterWindowLink> nb, int scheme) {
    if (scheme < 1 || SchemeEntry(s, scheme) == 0) return SchemeChange::Refused;
    // Deleting must come before renumbering. With scheme 2 deleted first, scheme 3 can become 2;
    // in the reverse order its loads would then match the number being deleted. The test ignores
    // the kind, which is how the scheme's own entry goes too.
    DeleteLoadEntries(s, nb, [scheme](const RegisterEntry& r) { return SchemeNumber(r) == scheme; });
    for (int e = 1; e <= s.Register.Count; ++e) {
        RegisterEntry& r = s.Register.Entry(e);
        // An unreadable number counts as 0, which is never above scheme (at least 1), so such a
        // cell is left as it is.
        const int n = SchemeNumber(r).value_or(0);
        if (r.Group == LoadGroup && n > scheme) r.Cells[1] = QString::number(n - 1);
    }
    return SchemeChange::Done;
}

bool SchemeHasGravity(const ModelStore& s, int scheme) {
    for (int e = 1; e <= s.Register.Count; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (r.Group == LoadGroup && r.Kind == GravityKind && SchemeNumber(r) == scheme) return true;
    }
    return false;
}

GravityChange UstawGrawitacje(ModelStore& s, Uses<RegisterWindowLink> nb, int scheme, bool down,
                              bool permanent) {
    // The old gravity entries go whatever the button state, so Released also means that they were
    // deleted. It keeps repeated presses from piling up entries, and it frees a place before the
    // test for a full register.
    DeleteLoadEntries(s, nb, [scheme](const RegisterEntry& r) {
        return r.Kind == GravityKind && SchemeNumber(r) == scheme;
    });
    if (s.Units.GeneralUnits != 0 || (down && !permanent)) return GravityChange::Released;
    if (!down) return GravityChange::Removed;
    if (s.Register.Count >= RegisterSize) return GravityChange::RegisterFull;
    const int position = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(position);
    e.ClearEntry();
    e.Group = LoadGroup;
    e.Kind = GravityKind;
    e.Cells[0] = QStringLiteral("G");
    e.Cells[1] = QString::number(scheme);
    e.Cells[2] = QString::fromLatin1(SelfWeightFactor);
    e.Cells[3] = s.Units.Model3D ? QStringLiteral("z") : QStringLiteral("y");
    // Each object is linked by the zero-based position: if the new entry is the 8th, the objects
    // include 7.
    for (int i = 1; i <= s.Header.N; ++i)
        s.Obj(i).Registers.Include(position - 1);
    return GravityChange::Added;
}

} // namespace kelta
