/*
 * Checks which context menu items are offered for a picked item, how their captions read in two
 * languages, and what removing a material strips from an object and its mesh elements. The popup
 * plan is returned as data, so the tests compare its item names and flags without opening a menu.
 * A small shared model supplies the picks, and its view flags and result counters are set before a
 * plan is requested. The expected picks rely on the order in which that model is built.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/model_store.h"
#include "editor/context_menu.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Keeps the plan's order, so a comparison with an expected list fails on a wrong sequence as well
// as on a wrong set of items.
QStringList Names(const ContextMenuPlan& p) {
    QStringList out;
    for (const char* n : p.Visible)
        out << QString::fromLatin1(n);
    return out;
}

// Searches linearly by exact name and throws when nothing matches, so a misspelled name ends the
// test instead of checking some other item's caption.
const ContextMenuItem& Item(const char* name) {
    for (const ContextMenuItem& i : ContextMenuItems())
        if (QLatin1StringView(i.Name) == QLatin1StringView(name)) return i;
    throw std::out_of_range(name);
}

// A line between two points, a mesh of two nodes and a bar, and one text
// annotation.
struct MenuModel {
    // Numbers follow creation order: the points are objects 1 and 2 and the line is object 3.
    // Nodes and elements are numbered separately, so a pick of 1 means a point in the model view
    // but a node in the mesh view.
    ModelStore s;
    MenuModel() {
        const int a = AddPoint(s, {0, 0, 0});
        const int b = AddPoint(s, {1, 0, 0});
        AddLine(s, a, b);
        MeshNode(s, 1, {0, 0, 0});
        MeshNode(s, 2, {1, 0, 0});
        MeshElement(s, 1, 1, {1, 2});
        s.Annotations.emplace_back();
    }
    // Both components default to 0, so a call that omits them also resets what an earlier call
    // set.
    void View(bool model, bool mesh, bool results, int elementComponent = 0, int nodeComponent = 0) {
        s.Settings.ModelView = model;
        s.Settings.MeshView = mesh;
        s.ResultsLoaded = results;
        s.Counters.ElementComponent = elementComponent;
        s.Counters.NodeComponent = nodeComponent;
    }
};

// The model has one element, so -1 is still the bar and -2 is the first number past it. A second
// element in MenuModel would require a lower value here.
constexpr int Label = -2; // below -NE: the text annotation

TEST(ContextMenu, VisibleItemsByViewAndPickedItem) {
    const QStringList editing{"DodajPunkt1", "DodajLinie1", "DodajPowierzchnie1", "DodajBry1", "N6",
                              "tablicamaterialow1", "N4", "Wyszukajobiekt1", "Tekst2", "Odlego1", "N5",
                              "Kopiuj2", "Przesu2", "Przydziel1", "Grupuj3", "Modyfikuj2", "N16", "Usu2"};
    const QStringList label{"Copy1", "Edytujwpis1", "EditFont1", "Kasuj2"};
    const QStringList object{"Wlasciwoci1", "Dodaj3", "Kasuj1", "Kopiujz2", "Edytuj1", "N5",
                             "Kopiuj2",     "Przesu2", "Przydziel1", "Grupuj3", "N16", "Usu2"};
    QStringList line = object;
    // Index 4 puts the line's extra item between Kopiujz2 and Edytuj1.
    line.insert(4, "Linia1");
    struct Row {
        const char* what;
        bool model, mesh, results;
        // The sign of the pick selects its meaning: positive for an object, node or result point,
        // 0 for nothing, negative for an element or label. In the result point row, 3 lies just
        // past the two nodes.
        int elementComponent, nodeComponent, picked;
        QStringList visible;
    } rows[] = {
        {"model, nothing", true, false, false, 0, 0, 0, editing},
        {"model, point", true, false, false, 0, 0, 1, object},
        {"model, line", true, false, false, 0, 0, 3, line},
        {"model, label", true, false, false, 0, 0, Label, label},
        {"mesh, nothing", false, true, false, 0, 0, 0, {"Wyszukajobiekt1", "Tekst2", "Odlego1"}},
        {"mesh, node", false, true, false, 0, 0, 1, {"Wlasciwoci1"}},
        {"mesh, element", false, true, false, 0, 0, -1, {"Wlasciwoci1"}},
        {"mesh, label", false, true, false, 0, 0, Label, label},
        {"results, nothing", false, true, true, 0, 0, 0, {"Wyszukajobiekt1", "Tekst2", "Odlego1", "N20", "Oblicz2"}},
        {"results with a component, nothing", false, true, true, 3, 0, 0,
         {"Wyszukajobiekt1", "Tekst2", "Odlego1", "N20", "Wykres3", "Oblicz2"}},
        {"results, result point", false, true, true, 3, 0, 3, {"Copy1"}},
        {"results, node", false, true, true, 0, 1, 1, {"Wlasciwoci1", "Przemieszczenia2"}},
        {"results with an element component, node", false, true, true, 2, 0, 1,
         {"Wlasciwoci1", "Przemieszczenia2", "N20", "Wykres3"}},
        {"results, element", false, true, true, 0, 0, -1, {"Wlasciwoci1", "Silywewnetrzne1", "Project1"}},
        {"model view over results", true, false, true, 0, 0, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh model for each row keeps one row's settings from leaking into the next.
        MenuModel m;
        m.View(row.model, row.mesh, row.results, row.elementComponent, row.nodeComponent);
        const ContextMenuPlan p = PopupMenu1Plan(m.s, row.picked);
        EXPECT_EQ(Names(p), row.visible);
        // An empty menu must leave the context alone, so the remaining checks, which assume it was
        // set, are skipped.
        if (row.visible.isEmpty()) {
            EXPECT_FALSE(p.SetsContext);
            continue;
        }
        EXPECT_TRUE(p.SetsContext);
        EXPECT_EQ(p.ContextItem, row.picked);
        // The mesh and results views consume the pick; the model view keeps it.
        EXPECT_EQ(p.PickedItem, row.model ? row.picked : 0);
        // Picking a label (-2) or empty space (0) in the model view must not clear the selection;
        // only an object pick does.
        EXPECT_EQ(p.ClearSelection, row.model && row.picked > 0);
        // The bound 2 is the node count: nodes 1 and 2 set the anchor, while result point 3 does
        // not.
        EXPECT_EQ(p.SetsAnchor, !row.model && row.picked > 0 && row.picked <= 2);
    }
}

TEST(ContextMenu, SteelCheckIsHiddenWhileGeneralUnitsAreOn) {
    MenuModel m;
    m.View(false, true, true);
    m.s.Units.GeneralUnits = 1;
    // This is the list of the "results, element" row without its last item, Project1.
    EXPECT_EQ(Names(PopupMenu1Plan(m.s, -1)), (QStringList{"Wlasciwoci1", "Silywewnetrzne1"}));
}

TEST(ContextMenu, CaptionsInBothLanguages) {
    EXPECT_EQ(ContextMenuCaption(Item("DodajLinie1"), 0, false), "Dodaj Linię               [+Shift]");
    EXPECT_EQ(ContextMenuCaption(Item("DodajLinie1"), 1, false), "Add Line       [+Shift]");
    EXPECT_EQ(ContextMenuCaption(Item("Kasuj1"), 1, false), "Delete support/load/hinge");
    // Every item reads in the language chosen: those the form captions in one
    // language only have their other-language text too.
    const std::pair<const char*, std::array<const char*, 2>> both[] = {
        {"EditFont1", {"Edytuj czcionkę", "Edit Font"}},
        {"Kopiujz1", {"Materiał i parametry", "Material and parameters"}},
        {"Obcienia1", {"Obciążenia", "Loads"}},
        {"Podpory3", {"Podpory", "Supports"}},
        {"Copy1", {"Kopiuj", "Copy"}},
        {"Flipline1", {"Odwróć linię", "Flip line"}},
        {"Flip2", {"Odwróć", "Flip"}},
        {"Project1", {"Projektowanie", "Project"}},
        {"EC31", {"EC3 Pn-En-1993 1-1 - Konstrukcje stalowe", "EC3 Pn-En-1993 1-1 - Steel structures"}},
    };
    for (const auto& [name, texts] : both) {
        EXPECT_FALSE(Item(name).KeepsCaption) << name;
        EXPECT_EQ(ContextMenuCaption(Item(name), 0, false), QString::fromUtf8(texts[0])) << name;
        EXPECT_EQ(ContextMenuCaption(Item(name), 1, false), QString::fromUtf8(texts[1])) << name;
    }
    EXPECT_EQ(ContextMenuCaption(Item("Poschematach2"), 0, true), "Po schematach [+Shift]");
    EXPECT_EQ(ContextMenuCaption(Item("Poschematach2"), 1, false), "By schemes");
}

TEST(ContextMenu, MaterialRemovalKeepsHingesLoadsAndSupports) {
    MenuModel m;
    ModelStore& s = m.s;
    // Entries 1 material, 2 section, 3 hinge, 4 load, 5 support.
    const int groups[][2] = {{1, 1}, {2, 1}, {2, 3}, {3, 1}, {4, 1}};
    for (int k = 0; k < 5; ++k) {
        s.Register.Entry(k + 1).Group = uint8_t(groups[k][0]);
        s.Register.Entry(k + 1).Kind = uint8_t(groups[k][1]);
    }
    ModelObject& line = s.Obj(3);
    // The set is zero-based while entries count from 1, so member 0 is entry 1. Section and
    // Material below hold the entry numbers themselves.
    line.Registers = SetofByte{0, 1, 2, 3, 4};
    line.ElementType = 2;
    line.Section = 2;
    line.Material = 1;
    line.Selected = 1;
    s.Mesh(1).SourceObject = 3;
    s.Mesh(1).Section = 2;
    s.Mesh(1).Material = 1;
    // This element joins the same nodes as element 1 but gets another source object, which shows
    // that the removal goes by SourceObject and not by geometry.
    MeshElement(s, 2, 1, {1, 2});
    s.Mesh(2).SourceObject = 1;
    s.Mesh(2).Material = 1;

    ASSERT_TRUE(RemoveMaterial(s, 3));
    // Members 0 and 1, the material and the section, are gone; 2, 3 and 4 remain as hinge, load
    // and support.
    EXPECT_EQ(line.Registers, (SetofByte{2, 3, 4}));
    EXPECT_EQ(line.ElementType, 0);
    EXPECT_EQ(line.Section, 0);
    EXPECT_EQ(line.Material, 0);
    EXPECT_EQ(line.Selected, 0);
    EXPECT_EQ(s.Mesh(1).Section, 0);
    EXPECT_EQ(s.Mesh(1).Material, 0);
    // Elements of other objects keep theirs.
    EXPECT_EQ(s.Mesh(2).Material, 1);
    // Objects run from 1 to 3 here, so 0 and 99 test both sides of the range, and each must be
    // refused.
    EXPECT_FALSE(RemoveMaterial(s, 0));
    EXPECT_FALSE(RemoveMaterial(s, 99));
}

} // namespace
