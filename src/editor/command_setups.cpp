/*
 * Describes how the tool windows for grouping, dividing, deleting, searching, copying and moving
 * should open, as plain data that the caller applies. GroupSetup finds the trigger's row in a
 * table, settles the command code, asks Guarded whether the press counts, and then adds what the
 * code needs beyond captions and strip. An empty result means that the press opens nothing.
 * CopySetup does the same for copying and moving, from the state of the model store, and
 * GroupListItems lists the groups with their visibility. The store and the inputs are only read
 * here.
 */
#include "editor/command_setups.h"

#include <algorithm>

#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"

namespace kelta {

namespace {

// The texts are decoded as UTF-8 because the Polish ones hold letters outside Latin-1, such as the
// ń in "Usuń".
Bilingual Bi(const char* polish, const char* english) {
    return {QString::fromUtf8(polish), QString::fromUtf8(english)};
}

// Fills the six cells from the left and leaves the rest empty. A list may hold at most six
// entries, as the index is not checked against the array.
std::array<QString, 6> Strip(std::initializer_list<const char*> letters) {
    std::array<QString, 6> s;
    size_t k = 0;
    for (const char* l : letters)
        s[k++] = QString::fromLatin1(l);
    return s;
}

// The rows that set only captions, the strip and a few flags.
struct PlainRow {
    // The key of the lookup in GroupSetup, which takes the first row that matches.
    GroupTrigger Trigger;
    int Code;
    const char* Polish;
    const char* English;
    std::initializer_list<const char*> Letters;
};

// A trigger passed to GroupSetup must have a row here, since the lookup result is used without a
// test for the end. A cell may hold more than one letter: "DIVISION" has eight, so its first three
// cells take two each and the sixth stays empty.
const PlainRow PlainRows[] = {
    {GroupTrigger::Grupuj, GroupObjects, "&Grupuj", "&Group in", {"G", "R", "O", "U", "P", ""}},
    {GroupTrigger::Odgrupuj, UngroupObjects, "&Odgrupuj", "Group &out", {"U", "n", "G", "R", "U", "P"}},
    {GroupTrigger::Przydziel, AttachEntries, "&Przydziel", "&Attach", {"A", "T", "T", "A", "C", "H"}},
    {GroupTrigger::Usun, DeleteObjects, "&Usuń", "&Delete", {"C", "L", "E", "A", "R", ""}},
    {GroupTrigger::UsunElementy, DeleteElements, "&Usuń", "&Delete", {"D", "E", "L", "E", "T", "E"}},
    {GroupTrigger::PodzialLinii, DivideByCount, "Z&mień", "Chan&ge", {"DI", "VI", "SI", "O", "N", ""}},
    {GroupTrigger::PrzezRozmiar, DivideBySize, "Z&mień", "Chan&ge", {"DI", "VI", "SI", "O", "N", ""}},
    {GroupTrigger::DzielLinie, DivideByCoefficient, "&Podziel", "&Divide", {"D", "I", "V", "I", "D", "E"}},
    {GroupTrigger::NaCzesci, DivideIntoParts, "&Podziel", "&Divide", {"D", "I", "V", "I", "D", "E"}},
    {GroupTrigger::Flip, FlipObjects, "&Flip", "&Flip", {"F", "L", "I", "P", "", ""}},
    {GroupTrigger::Wyszukaj, SearchObject, "&Szukaj", "&Find", {"S", "E", "A", "R", "C", "H"}},
};

// The attach command's own buttons, and those of the element type window.
std::vector<std::pair<QString, Bilingual>> AttachButtons() {
    const std::pair<const char*, Bilingual> rows[] = {
        {"BitBtn4", Bi("&Typy elem.", "&Type of el.")}, {"BitBtn3", Bi("&Materiały", "&Materials")},
        {"BitBtn8", Bi("&War. Brzeg.", "&Boundary")},   {"BitBtn6", Bi("&Obciążenia", "&Loads")},
        {"BitBtn7", Bi("&Parametry", "&Parameters")},   {"BitBtn5", Bi("&NL", "&NL")},
        {"BitBtn2", Bi("&Przydziel", "&Attach")},       {"BitBtn9", Bi("&Kasuj", "&Delete")},
        {"BitBtn10", Bi("&Anuluj", "&Cancel")},
    };
    std::vector<std::pair<QString, Bilingual>> out;
    for (const auto& [name, text] : rows)
        out.emplace_back(QString::fromLatin1(name), text);
    return out;
}

// True means that the press is ignored. For most triggers that is when their own command is
// already the current one.
bool Guarded(GroupTrigger t, const GroupSetupInputs& in, int code) {
    switch (t) {
    case GroupTrigger::Odgrupuj:
        return !in.ModelShown || in.Code == code;
    // Attaching is not compared with the current code, so a second press sets the window up again
    // as long as the model is shown.
    case GroupTrigger::Przydziel:
        return !in.ModelShown;
    case GroupTrigger::UsunElementy:
        // Elements can be deleted only with the mesh button down and no results loaded.
        return in.Code == code || !in.MeshButtonDown || in.ResultsLoaded;
    case GroupTrigger::Wyszukaj:
        // The search collapses the tool windows before its guard, which
        // clears the code it would compare: a second press opens it anew.
        return false;
    default:
        return in.Code == code;
    }
}

} // namespace

std::optional<GroupWindowSetup> GroupSetup(GroupTrigger trigger, const GroupSetupInputs& in) {
    const auto row = std::find_if(std::begin(PlainRows), std::end(PlainRows),
                                  [trigger](const PlainRow& r) { return r.Trigger == trigger; });
    int code = row->Code;
    // Outside the model view the search looks for nodes and elements instead of objects. The code
    // is changed before the guard and the switch so that both see the final one; caption and strip
    // still come from the search row.
    if (trigger == GroupTrigger::Wyszukaj && !in.ModelShown) code = SearchNodeOrElement;
    if (Guarded(trigger, in, code)) return std::nullopt;

    GroupWindowSetup s;
    s.Code = code;
    s.MainCaption = Bi(row->Polish, row->English);
    s.Strip = Strip(row->Letters);
    // Carries the last spin value over into the new range, cut to its limits: with a range of 1 to
    // 10000000, a value of 0 opens as 1.
    const auto spin = [&in](const char* pl, const char* en, const char* hintPl, const char* hintEn, int lo,
                            int hi) {
        return GroupSpinSetup{Bi(pl, en), Bi(hintPl, hintEn), std::clamp(in.SpinValue, lo, hi), lo, hi};
    };
    constexpr int LinesFilter = 2;
    constexpr int SearchRange = 10000000;

    switch (code) {
    case GroupObjects:
        s.ClearPickedItem = true;
        break;
    case UngroupObjects:
        s.ShownBeforeOpen = true;
        s.ClearPickedItem = true;
        break;
    case AttachEntries:
        s.WidthSteps = 30;
        s.MainEnabled = false;
        s.ButtonCaptions = AttachButtons();
        // These names belong to the element type window, where BitBtn2 closes. They are kept apart
        // from the list above because there the same name attaches.
        s.ElementTypeCaptions = {{QStringLiteral("BitBtn1"), Bi("&Przydziel", "&Attach")},
                                 {QStringLiteral("BitBtn2"), Bi("&Zamknij", "&Close")}};
        s.ClearPickedItem = true;
        break;
    case DeleteElements:
        s.ShownBeforeOpen = true;
        break;
    case DivideByCount: {
        // A count left by a search may be far beyond what a line takes.
        GroupSetupInputs kept = in;
        // Falls back on 4, as the clamp below would turn a large search number into the highest
        // division count. The inputs are const, hence the copy.
        if (kept.SpinValue > MaxDivisionCount) kept.SpinValue = 4;
        s.Spin =
            GroupSpinSetup{Bi("PODZIAŁ", "DIVIDE"), Bi("Podaj nowy podział linii", "Set up new line divide"),
                           std::clamp(kept.SpinValue, 1, MaxDivisionCount), 1, MaxDivisionCount};
        s.ObjectFilter = LinesFilter;
        s.DrawDivisions = true;
        // With a target whose division count is known, that count is passed separately from the
        // opening value. It is cut to the same range, so a count of 0 comes out as 1.
        if (in.Target > 0 && in.TargetDivisions)
            s.SpinAfterOpen = std::clamp(*in.TargetDivisions, 1, MaxDivisionCount);
        break;
    }
    case DivideBySize:
        // The field starts with the current largest element size, written with a decimal comma.
        // The precision is held to 1 to 8, so 0 is used as 1 and 12 as 8.
        s.Edit = GroupEditSetup{Bi("ROZMIAR", "SIZE"),
                                Bi("Podaj nowy rozmiar elementu", "Set up new size of element"),
                                num::FormatFixedComma(in.MaxElementSize, std::clamp(in.Precision, 1, 8), 7)};
        s.ObjectFilter = LinesFilter;
        s.DrawDivisions = true;
        break;
    case DivideByCoefficient:
        // Unlike the size, the coefficient comes with no starting text.
        s.Edit = GroupEditSetup{Bi("Współczynnik", "Coefficient"),
                                Bi("Podaj współczynnik podziału linii od 0,0 do 1,0",
                                   "Set up divide coefficient of line from 0.0 to 1.0"),
                                std::nullopt};
        s.ObjectFilter = LinesFilter;
        break;
    case DivideIntoParts:
        // Always the range of a line's divisions, also after a search set
        // up a range of millions: that many line objects would fill memory.
        s.Spin = spin("Ile części", "How many parts", "Na ile części podzielić linie",
                      "How many parts to divide the lines into", 1, MaxDivisionCount);
        s.ObjectFilter = LinesFilter;
        break;
    case FlipObjects:
        s.TickOrientation = true;
        break;
    case SearchObject:
        s.Spin = spin("NUMER", "NUMBER", "Podaj numer obiektu", "Write number of object", 1, SearchRange);
        break;
    case SearchNodeOrElement:
        s.Spin = spin("NUMER", "NUMBER", "Podaj numer węzła lub elementu", "Write number of node or element",
                      1, SearchRange);
        // Objects are not searched here, so the choice of object kind gives way to the one between
        // node and element.
        s.KindChoiceShown = false;
        s.NodeElementChoiceShown = true;
        s.ShownBeforeOpen = true;
        break;
    // DeleteObjects ends here: the caption and strip from its row are all it needs.
    default:
        break;
    }
    return s;
}

CopyWindowSetup CopySetup(const ModelStore& store, bool move, bool copyWindowOpen) {
    CopyWindowSetup s;
    s.Move = move;
    // The header's object count decides both the hints and, for a move, whether the tool windows
    // collapse.
    const bool objects = store.Header.N > 0;
    // The copy collapses the tool windows always; the move only in a model
    // with objects.
    s.CollapseToolWindows = !move || objects;
    if (objects) {
        // The hints explain selecting objects, so a model without them gets none and the idle hint
        // is left alone.
        s.StopIdleHint = true;
        const Bilingual first =
            Bi("Jesteś w oknie kopiowania/przesuwania obiektów i trybie SELECT (patrz pasek "
               "poleceń). Zaznacz co masz kopiować i kliknij KOPIUJ.",
               "You are in the object copying/moving window and the SELECT mode (see the "
               "command bar). Select what you want to copy and click COPY.");
        const Bilingual second =
            Bi("Zaznaczasz obiekty klikając na ich środek lub łatwiej rysując okno - co "
               "wewnątrz okna to zaznaczone. Możesz użyć SHIFT.",
               "You select objects by clicking on their center or what is easier, to draw a "
               "window - what is inside this window is marked. You can use SHIFT.");
        const Bilingual third =
            Bi("Lewy klawisz myszy CLICK i przytrzymaj, przesuń mysz, lewy klawisz puść. "
               "Zaznaczone obiekty zostaną podświetlone.",
               "Left mouse button CLICK and hold, move mouse, left key release. The selected "
               "objects will be highlighted.");
        // Only the move text mentions the MORE key; the first three hints are the same for both
        // commands.
        const Bilingual fourth =
            move ? Bi("Klawisz M wyświetla zaznaczone wcześniej obiekty. Klawisz MORE wyświetla więcej opcji "
                      "kopiowania, przykładowo kład symetryczny.",
                      "The M key displays the previously selected objects. The MORE key displays more copy "
                      "options, for example symmetric copy.")
                 : Bi("Klawisz M wyświetla zaznaczone wcześniej obiekty.",
                      "The M key displays the previously selected objects.");
        s.Hints = std::array<Bilingual, 4>{first, second, third, fourth};
    }
    // Takes one letter per cell, so "COPY" gives C, O, P, Y. Both words must keep four letters to
    // fit the loop.
    for (size_t k = 0; k < 4; ++k)
        s.Strip[k] = QString(QLatin1Char((move ? "MOVE" : "COPY")[k]));
    // The window can be open here only when nothing was collapsed.
    s.FillAndOpen = !(copyWindowOpen && !s.CollapseToolWindows);
    // This happens only for a move in a model without objects while the window is open. The window
    // then keeps its lists and choices, because the group fields below stay unset.
    if (!s.FillAndOpen) return s;
    s.Groups = GroupNameList(store);
    // Source and target group are remembered separately, in slots 0 and 1, so each list reopens on
    // its own last choice.
    s.SourceIndex = store.Settings.RememberedGroupIndex[0];
    s.TargetIndex = store.Settings.RememberedGroupIndex[1];
    s.Repaint = move;
    return s;
}

std::vector<GroupListItem> GroupListItems(const ModelStore& store) {
    std::vector<GroupListItem> items;
    const QStringList names = GroupNameList(store);
    // The position in the name list serves as the group number, and entry 0 is skipped. Numbers
    // above 255 are listed as not visible without asking the set: the range test comes first and
    // cuts the lookup off.
    for (int g = 1; g < names.size(); ++g)
        items.push_back({names[g], g <= 255 && store.Settings.VisibleGroups.Contains(g)});
    return items;
}

} // namespace kelta
