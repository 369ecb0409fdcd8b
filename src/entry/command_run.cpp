#include "entry/command_run.h"

#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "entry/command_scope.h"
#include "entry/entry_texts.h"
#include "entry/flip.h"
#include "entry/group_commands.h"
#include "entry/object_delete.h"
#include "entry/line_division.h"

namespace kelta {

namespace {

SearchOutcome Search(ModelStore& s, Uses<MessagePresenter> nb, const CommandInput& in,
                     const CommandHooks& hooks) {
    const SearchMark m = in.Command == SearchObject ? WyszukajObiekt(s, in.Spin, in.GroupText, in.Filter)
                                                         : WyszukajElementy(s, in.Spin, in.GroupText, in.Elements);
    if (m.Outcome == SearchOutcome::OutOfRange)
        ShowEntryMessage(s, nb, MessageKind::Error, SearchRangeMessage(s.Language));
    else if (m.Outcome == SearchOutcome::Found && hooks.Mark)
        hooks.Mark(m.Where);
    return m.Outcome;
}

} // namespace

void Flip(ModelStore& s, FlipUses nb, const CommandHooks& hooks) {
    if (s.Settings.ModelView || !s.Settings.MeshView) {
        FlipSelectedObjects(s);
        if (nb.Get<ModelViewControls>().SolidViewOn()) {
            s.Settings.MeshStale = 1;
            nb.Get<MeshServices>().GenerujSiatke(s);
            nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
        }
        nb.Get<ModelViewControls>().Repaint();
        return;
    }
    const std::vector<int> flipped = FlipSelectedElements(s);
    if (s.ResultsLoaded && !flipped.empty()) {
        // The file and the mesh stay in step: the node lists turn back when
        // the file could not be rewritten whole (the rewriter told why).
        if (!hooks.RewriteFlippedResults || !hooks.RewriteFlippedResults(flipped)) {
            for (int e = 1; e <= s.Counters.NE; ++e)
                s.Mesh(e).Selected = 0;
            for (int e : flipped)
                s.Mesh(e).Selected = 1;
            FlipSelectedElements(s);
        }
        if (hooks.ReloadScheme) hooks.ReloadScheme();
    }
    nb.Get<ModelViewControls>().Repaint();
    if (hooks.ShowOrientation) hooks.ShowOrientation();
}

SearchOutcome RunCommand(ModelStore& s, RunCommandUses nb, const CommandInput& in,
                         const CommandHooks& hooks) {
    const CommandScope scope = CommandScope::Of(s, in.GroupText, in.Filter);
    SearchOutcome outcome = SearchOutcome::Found;
    switch (in.Command) {
    case GroupObjects:
        WykonajGrupujElementy(s, nb, in.GroupText, in.Filter);
        break;
    case UngroupObjects:
        WykonajRozGrupujElementy(s, nb, in.GroupText);
        break;
    case DeleteElements:
        WykonajUsunElementy(s, nb);
        break;
    case DeleteObjects:
        UsunGrupe(s, nb, in.Filter, in.GroupText);
        FullCleaning(s, nb);
        s.Settings.MeshStale = 1;
        nb.Get<MeshServices>().GenerujSiatke(s);
        nb.Get<SolidViewServices>().UstawPrzeslanianie();
        break;
    case DivideByCount:
        PodzialLinii(s, nb, scope, in.Spin);
        break;
    case DivideByCoefficient:
        DzielLinieWybrane(s, nb, scope, in.Edit);
        break;
    case SearchObject:
    case SearchNodeOrElement:
        outcome = Search(s, nb, in, hooks);
        break;
    case FlipObjects:
        Flip(s, nb, hooks);
        break;
    case DivideBySize:
        PodzialLiniiRozmiar(s, nb, scope);
        break;
    case DivideIntoParts:
        DzielLinieNaczesci(s, nb, in.Spin);
        break;
    default:
        break;
    }
    s.UndoEnabled = true;
    if (!s.Settings.ModelView) return outcome;
    switch (in.Command) {
    case GroupObjects:
    case DeleteObjects:
    case DivideByCount:
    case DivideByCoefficient:
    case FlipObjects:
    case DivideBySize:
    case UngroupObjects:
    case DivideIntoParts:
        KopiaDanych(s, nb);
        break;
    default:
        break;
    }
    if (in.Command == DeleteObjects) ExtentAfterDelete(s);
    if (in.Command == DeleteObjects || in.Command == DivideByCoefficient || in.Command == DivideIntoParts)
        nb.Get<ModelViewControls>().Repaint();
    return outcome;
}

} // namespace kelta
