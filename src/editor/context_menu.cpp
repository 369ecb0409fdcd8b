#include "editor/context_menu.h"

#include <algorithm>
#include <utility>

#include "core/model_store.h"

namespace kelta {

namespace {

// clang-format off
constexpr ContextMenuItem Items[] = {
    {"DodajPunkt1", "Dodaj Punkt", "Add Point", nullptr, false},
    {"DodajLinie1", "Dodaj Linię               [+Shift]", "Add Line       [+Shift]", nullptr, false},
    {"DodajPowierzchnie1", "Dodaj Powierzchnię [+Shift]", "Add Surface [+Shift]", nullptr, false},
    {"DodajBry1", "Dodaj Bryłę", "Add Body", nullptr, false},
    {"N6", nullptr, nullptr, nullptr, false},
    {"tablicamaterialow1", "Rejestr", "Register", nullptr, false},
    {"N4", nullptr, nullptr, nullptr, false},
    {"Wyszukajobiekt1", "Wyszukaj obiekt", "Find object", nullptr, false},
    {"Tekst2", "Dodaj tekst", "Add text", nullptr, false},
    {"Odlego1", "Odległość i wymiary", "Distance & dimensions", nullptr, false},
    {"Wlasciwoci1", "Info", "Info", nullptr, false},
    {"Copy1", "Kopiuj", "Copy", nullptr, false},
    {"Edytujwpis1", "Edytuj wpis", "Edit label", nullptr, false},
    {"EditFont1", "Edytuj czcionkę", "Edit Font", nullptr, false},
    {"Kasuj2", "Kasuj", "Delete", nullptr, false},
    {"Przemieszczenia2", "Przemieszczenia", "Displacements", nullptr, false},
    {"Silywewnetrzne1", "Siły wewnętrzne", "Internal forces", nullptr, false},
    {"Dodaj3", "Dodaj podporę/obc/przegub", "Add support/load/hinge", nullptr, false},
    {"Kasuj1", "Kasuj podporę/obc/przegub", "Delete support/load/hinge", nullptr, false},
    {"Podpory2", "War.Brzegowe", "Boundary Con.", "Kasuj1", false},
    {"Obciazenia3", "Obciążenia", "Loads", "Kasuj1", false},
    {"Przegub2", "Przegub", "Hinges", "Kasuj1", false},
    {"Materia3", "Materiał", "Material", "Kasuj1", false},
    {"Kopiujz2", "Kopiuj z...", "Copy of...", nullptr, false},
    {"Kopiujz1", "Materiał i parametry", "Material and parameters", "Kopiujz2", false},
    {"Obcienia1", "Obciążenia", "Loads", "Kopiujz2", false},
    {"Podpory3", "Podpory", "Supports", "Kopiujz2", false},
    {"Linia1", "Linia", "Line", nullptr, false},
    {"Dzielliniewspczynnikiem1", "Dziel linię współczynnikiem", "Divide line by coefficient", "Linia1", false},
    {"Dziellinienaczci1", "Dziel linię na części", "Divide line on parts", "Linia1", false},
    {"Dyskretyzacjaprzezliczb1", "Dyskretyzacja przez liczbę", "Discretization by number", "Linia1", false},
    {"Dyskretyzacjaprzezrozmiar1", "Dyskretyzacja przez rozmiar", "Discretization by size", "Linia1", false},
    {"Flipline1", "Odwróć linię", "Flip line", "Linia1", false},
    {"Edytuj1", "Edytuj", "Edit", nullptr, false},
    {"Project1", "Projektowanie", "Project", nullptr, false},
    {"EC31", "EC3 Pn-En-1993 1-1 - Konstrukcje stalowe", "EC3 Pn-En-1993 1-1 - Steel structures", "Project1", false},
    {"Prtkratownicyklasycznejciskanyrozciganyosiowo1", "Pręt kratownicy klasycznej ściskany/rozciągany osiowo ",
     "Truss member in axial compression/tension ", "EC31", false},
    {"N20", nullptr, nullptr, nullptr, false},
    {"Wykres3", "Wykres", "Graph", nullptr, false},
    {"Poprostej1", "Przekrój zgrubny", "By straight", "Wykres3", false},
    {"Poschematach2", "Po schematach", "By schemes", "Wykres3", false},
    {"Oblicz2", "Oblicz", "Calculate", nullptr, false},
    {"Superpozycja1", "Superpozycja schematów", "Sum of schemes", "Oblicz2", false},
    {"Ekstremalne2", "Wartości ekstremalne", "Extreme values", "Oblicz2", false},
    {"Kombinacje1", "Kombinacje obciążeń", "Loads combination", "Oblicz2", false},
    {"N5", nullptr, nullptr, nullptr, false},
    {"Kopiuj2", "Kopiuj", "Copy", nullptr, false},
    {"Przesu2", "Przesuń", "Move", nullptr, false},
    {"Przydziel1", "Przydziel/Zmień/Kasuj", "Attach/Change/Remove", nullptr, false},
    {"Grupuj3", "Grupuj", "Group", nullptr, false},
    {"Modyfikuj2", "Modyfikuj", "Change", nullptr, false},
    {"Dyskretyzacj1", "Dyskretyzację", "Discretization", "Modyfikuj2", false},
    {"przezLiczb1", "przez Liczbę", "by Number", "Dyskretyzacj1", false},
    {"przezRozmiar1", "przez Rozmiar", "by Size", "Dyskretyzacj1", false},
    {"Dziellini1", "Dziel linię", "Divide of line", "Modyfikuj2", false},
    {"wspczynnikiem1", "&współczynnikiem", "&by coeff.", "Dziellini1", false},
    {"naczci1", "&na części", "&on parts", "Dziellini1", false},
    {"Flip2", "Odwróć", "Flip", "Modyfikuj2", false},
    {"N16", nullptr, nullptr, nullptr, false},
    {"Usu2", "Usuń obiekty", "Delete objects", nullptr, false},
};
// clang-format on

// The items shown for each case, in the order of the table.
constexpr const char* EditingBlock[] = {"DodajPunkt1", "DodajLinie1", "DodajPowierzchnie1", "DodajBry1", "N6",
                                        "tablicamaterialow1", "N4", "Wyszukajobiekt1", "Odlego1", "Tekst2", "N5",
                                        "Kopiuj2", "Przesu2", "Przydziel1", "Grupuj3", "Modyfikuj2", "N16", "Usu2"};
constexpr const char* AnnotationBlock[] = {"EditFont1", "Kasuj2", "Copy1", "Edytujwpis1"};

void Show(ContextMenuPlan& p, std::initializer_list<const char*> names) {
    p.Visible.insert(p.Visible.end(), names.begin(), names.end());
}

template <size_t K> void Show(ContextMenuPlan& p, const char* const (&names)[K]) {
    p.Visible.insert(p.Visible.end(), std::begin(names), std::end(names));
}

// The table's order, so that the menu reads as the form lays it out.
void InTableOrder(std::vector<const char*>& names) {
    auto rank = [](const char* name) {
        for (size_t k = 0; k < std::size(Items); ++k)
            if (QLatin1StringView(Items[k].Name) == QLatin1StringView(name)) return k;
        return std::size(Items);
    };
    std::stable_sort(names.begin(), names.end(), [&](const char* a, const char* b) { return rank(a) < rank(b); });
}

bool IsObject(const ModelStore& s, int n) {
    return n >= 1 && n <= s.Header.N && s.HasObjectRecord(n) && std::as_const(s).Obj(n).Kind != KindDeleted;
}

} // namespace

std::span<const ContextMenuItem> ContextMenuItems() {
    return Items;
}

QString ContextMenuCaption(const ContextMenuItem& item, int language, bool nothingPicked) {
    QString text = QString::fromUtf8(language == 1 ? item.English : item.Polish);
    if (nothingPicked && QLatin1StringView(item.Name) == QLatin1StringView("Poschematach2"))
        text += QStringLiteral(" [+Shift]");
    return text;
}

ContextMenuPlan PopupMenu1Plan(const ModelStore& store, int picked) {
    ContextMenuPlan p;
    const ModelSettings& st = store.Settings;
    const int NN = store.Counters.NN, NE = store.Counters.NE;
    const bool results = store.ResultsLoaded != 0;
    p.NothingPicked = picked == 0;
    p.PickedItem = picked;
    if ((st.MeshView && !st.ModelView) || results) {
        // With the model view over results nothing fits.
        if (st.ModelView && results) return p;
        p.SetsContext = true;
        p.ContextItem = picked;
        p.PickedItem = 0;
        const int elementComponent = store.Counters.ElementComponent;
        const int nodeComponent = store.Counters.NodeComponent;
        if (picked == 0) {
            Show(p, {"Wyszukajobiekt1", "Odlego1", "Tekst2"});
            if (results) {
                Show(p, {"N20"});
                if (elementComponent != 0 || nodeComponent != 0) Show(p, {"Wykres3"});
                Show(p, {"Oblicz2"});
            }
        } else if (picked > NN) {
            Show(p, {"Copy1"});
        } else if (picked > 0) {
            if (results) Show(p, {"Przemieszczenia2"});
            Show(p, {"Wlasciwoci1"});
            if (results && elementComponent != 0) {
                Show(p, {"N20"});
                if (elementComponent > 0) Show(p, {"Wykres3"});
            }
            p.SetsAnchor = true;
        } else if (picked >= -NE) {
            if (results) Show(p, {"Silywewnetrzne1"});
            Show(p, {"Wlasciwoci1"});
            if (results && store.Units.GeneralUnits == 0) Show(p, {"Project1"});
        } else {
            Show(p, AnnotationBlock);
        }
    } else {
        p.SetsContext = true;
        p.ContextItem = picked;
        if (picked == 0) {
            Show(p, EditingBlock);
        } else if (picked < -NE) {
            Show(p, AnnotationBlock);
        } else if (IsObject(store, picked)) {
            p.ClearSelection = true;
            Show(p, {"Wlasciwoci1", "N5", "Kopiuj2", "Przesu2", "Przydziel1", "Grupuj3", "Dodaj3", "Kopiujz2",
                     "Kasuj1"});
            if (std::as_const(store).Obj(picked).Kind == KindLine) Show(p, {"Linia1"});
            Show(p, {"Edytuj1", "N16", "Usu2"});
        }
    }
    InTableOrder(p.Visible);
    return p;
}

bool RemoveMaterial(ModelStore& s, int n) {
    if (!IsObject(s, n)) return false;
    ModelObject& o = s.Obj(n);
    for (int r = 1; r <= RegisterSize; ++r) {
        if (!o.Registers.Contains(uint8_t(r - 1))) continue;
        const RegisterEntry& e = s.Register.Entry(r);
        if (e.Group == 1 || (e.Group == 2 && e.Kind != 3)) o.Registers.Exclude(uint8_t(r - 1));
    }
    o.ElementType = 0;
    o.Section = 0;
    o.Material = 0;
    o.Selected = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (!s.HasMeshRecord(e)) continue;
        MeshRecord& m = s.Mesh(e);
        if (m.SourceObject == n) {
            m.Section = 0;
            m.Material = 0;
        }
    }
    return true;
}

} // namespace kelta
