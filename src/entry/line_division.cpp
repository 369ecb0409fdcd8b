/*
 * Sets how many divisions lines have, and splits lines at a fraction or into equal parts. The two
 * counting functions write Divisions on the lines in scope and then refresh the marks on screen.
 * The two splitting functions pass every cut to DzielLinie with its own remeshing off and one
 * LineIndex shared by the whole run, so the mesh is generated once at the end, and only if
 * something was cut. Both loop up to the object count taken before the first cut, so objects
 * appended by the cuts are not visited in their turn.
 */
#include "entry/line_division.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_texts.h"
#include "entry/line_entry.h"
#include "entry/line_index.h"
#include "entry/line_splitter.h"

namespace kelta {

namespace {

// Len(1) counts points and Len(2) segments: a straight line has 2 and 1, an arc 3 and 1. A
// multiline over three points has 2 segments and fails here.
bool OneSegment(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(2) == 1 && (o.Len(1) == 2 || o.Len(1) == 3);
}

double FirstChord(const ModelStore& s, int line) {
    const ModelObject& o = std::as_const(s).Obj(line);
    return OdlRec(std::as_const(s).Obj(o.Ref(1, 1)).Point, std::as_const(s).Obj(o.Ref(1, 2)).Point);
}

void ShowDivisions(ModelStore& store, Uses<ModelViewControls, LabelSwitches, SolidViewServices> nb) {
    nb.Get<LabelSwitches>().ShowDivisionMarks();
    SrodkiObjektow(store, nb);
    nb.Get<ModelViewControls>().Repaint();
}

void Remesh(ModelStore& store, Uses<SolidViewServices, MeshServices> nb) {
    store.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatke(store);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
}

} // namespace

// Written as a negated test so that a NaN is refused along with 0, 1 and everything outside them.
std::optional<double> Fraction(const QString& text) {
    const auto v = num::ParseComma(text);
    if (!v || !(*v > 0 && *v < 1)) return std::nullopt;
    return v;
}

int PodzialLinii(ModelStore& store, PodzialLiniiUses nb, const CommandScope& scope, int count) {
    // Clamped before the cast, because Divisions holds 16 bits: 70000 becomes 32000 here, where
    // the bare cast would wrap it to 4464.
    const int16_t n = int16_t(std::clamp(count, 1, MaxDivisions));
    int changed = 0;
    for (int i = 1; i <= store.Header.N; ++i)
        if (scope.TakesPart(store, i) && std::as_const(store).Obj(i).Kind == KindLine) {
            store.Obj(i).Divisions = n;
            ++changed;
        }
    ShowDivisions(store, nb);
    return changed;
}

int PodzialLiniiRozmiar(ModelStore& store, PodzialLiniiUses nb, const CommandScope& scope) {
    int changed = 0;
    for (int i = 1; i <= store.Header.N; ++i) {
        if (!scope.TakesPart(store, i) || !OneSegment(std::as_const(store).Obj(i))) continue;
        ModelObject& o = store.Obj(i);
        // The rule's length: the ends of a straight line, 100 chords of an arc.
        o.Divisions = int16_t(AutomaticDivisions(LineRuleLength(store, i), store.Settings.MaxElementSize));
        // The points put in wy are not read again; the call is made for its effect on the store,
        // with the arc's end point as the last argument.
        if (o.Len(1) == 3) {
            TPoint3R we, wy;
            Pnts3D_Create(we);
            Pnts3D_Create(wy);
            for (int k = 1; k <= 3; ++k)
                Pnts3D_Add(we, k, std::as_const(store).Obj(o.Ref(1, k)).Point);
            Punkty_na_okregu(store, we, wy, o.Divisions, o.Ref(1, 2));
        }
        ++changed;
    }
    ShowDivisions(store, nb);
    return changed;
}

int DzielLinieWybrane(ModelStore& store, DzielLinieWybraneUses nb, const CommandScope& scope,
                      const QString& fractionText) {
    const auto rr = Fraction(fractionText);
    if (!rr) {
        ShowEntryError(store, nb, entry_text::FractionError);
        return 0;
    }
    const int N0 = store.Header.N;
    LineIndex index(store);
    SplitOptions options;
    options.Remesh = false;
    options.Lookup = &index;
    int splits = 0;
    for (int i = 1; i <= N0; ++i) {
        if (!OneSegment(std::as_const(store).Obj(i)) || !scope.TakesPart(store, i)) continue;
        // Reset for each line. Only TooDense and NoRoom end the run; any other refusal passes over
        // that one line.
        SplitRefusal why = SplitRefusal::None;
        if (DzielLinie(store, nb, i, *rr, true, options, &why))
            ++splits;
        else if (why == SplitRefusal::TooDense || why == SplitRefusal::NoRoom)
            break;
    }
    // Lines split before a refusal stay split; the mesh follows them.
    if (splits > 0) Remesh(store, nb);
    return splits;
}

int DzielLinieNaczesci(ModelStore& store, DzielLinieWybraneUses nb, int parts) {
    if (parts < 2) return 0;
    const int N0 = store.Header.N;
    std::vector<uint8_t> selected(size_t(N0) + 1, 0);
    // The cutting loop goes by this copy, since the flags in the store are cleared here and not
    // set again in this function.
    for (int i = 1; i <= N0; ++i) {
        selected[size_t(i)] = std::as_const(store).Obj(i).Selected;
        if (selected[size_t(i)]) store.Obj(i).Selected = 0; // the others stay unreached
    }
    LineIndex index(store);
    // A line cut into parts is split parts - 1 times, and at most as often
    // as its multiline has room for segments; the part still to be cut is
    // held by the line and by the part it was cut from.
    size_t lines = 0;
    for (int i = 1; i <= N0; ++i)
        lines += selected[size_t(i)] && OneSegment(std::as_const(store).Obj(i));
    index.ExpectSplits(lines * size_t(std::min(parts, ObjectListSize) - 1), 2);
    SplitOptions options;
    options.Remesh = false;
    options.Lookup = &index;
    int cut = 0;
    for (int i = 1; i <= N0; ++i) {
        if (!selected[size_t(i)] || !OneSegment(std::as_const(store).Obj(i))) continue;
        int a = i;
        bool any = false;
        // Each pass cuts 1/v off what is left. For 4 parts the fractions are 1/4, 1/3 and 1/2 of
        // remainders 1, 3/4 and 1/2, so each cut takes a quarter of the whole. A refused split
        // ends this line but keeps the cuts already made.
        for (int v = parts; v >= 2; --v) {
            const LineSplit s = DzielLinie(store, nb, a, 1.0 / v, true, options);
            if (!s) break;
            any = true;
            // On with the longer part: the one still to be cut. A half that
            // existed already is reused, so it is told by the split itself.
            a = FirstChord(store, s.FirstHalf) > FirstChord(store, s.SecondHalf) ? s.FirstHalf : s.SecondHalf;
        }
        if (any) ++cut;
    }
    if (cut > 0) Remesh(store, nb);
    return cut;
}

std::optional<QString> ComplementFraction(const ModelStore& store, Uses<MessagePresenter> nb,
                                          const QString& text) {
    // The same test as in the split command, so both refuse the same texts with the same message.
    const auto x = Fraction(text);
    if (!x) {
        ShowEntryError(store, nb, entry_text::FractionError);
        return std::nullopt;
    }
    return num::FormatGeneralComma(1 - *x, 6);
}

} // namespace kelta
