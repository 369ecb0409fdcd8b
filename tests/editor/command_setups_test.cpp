// The set-ups of the group tool window and of the copy and move window, as
// tables: one row per command, and the rows where a set-up must not act.

#include <gtest/gtest.h>

#include "core/model_builder.h"
#include "core/model_store.h"
#include "editor/command_setups.h"

using namespace kelta;

namespace {

struct SetupRow {
    GroupTrigger trigger;
    bool modelShown;
    int code;
    int widthSteps;
    const char* polish;
    const char* english;
    std::array<const char*, 6> strip;
    bool kinds, nodesOrElements;
    const char* spinCaption; // "" when the spin edit stays hidden
    const char* spinHint;
    const char* editCaption; // "" when the value edit stays hidden
    const char* editHint;
    int filter; // -1 unchanged
    bool clearsPicked;
};

const SetupRow Rows[] = {
    {GroupTrigger::Grupuj,
     true,
     2,
     23,
     "&Grupuj",
     "&Group in",
     {"G", "R", "O", "U", "P", ""},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     true},
    {GroupTrigger::Usun,
     true,
     3,
     23,
     "&Usuń",
     "&Delete",
     {"C", "L", "E", "A", "R", ""},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     false},
    {GroupTrigger::PodzialLinii,
     true,
     4,
     23,
     "Z&mień",
     "Chan&ge",
     {"DI", "VI", "SI", "O", "N", ""},
     true,
     false,
     "PODZIAŁ",
     "Podaj nowy podział linii",
     "",
     "",
     2,
     false},
    {GroupTrigger::DzielLinie,
     true,
     5,
     23,
     "&Podziel",
     "&Divide",
     {"D", "I", "V", "I", "D", "E"},
     true,
     false,
     "",
     "",
     "Współczynnik",
     "Podaj współczynnik podziału linii od 0,0 do 1,0",
     2,
     false},
    {GroupTrigger::Wyszukaj,
     true,
     6,
     23,
     "&Szukaj",
     "&Find",
     {"S", "E", "A", "R", "C", "H"},
     true,
     false,
     "NUMER",
     "Podaj numer obiektu",
     "",
     "",
     -1,
     false},
    {GroupTrigger::Wyszukaj,
     false,
     7,
     23,
     "&Szukaj",
     "&Find",
     {"S", "E", "A", "R", "C", "H"},
     false,
     true,
     "NUMER",
     "Podaj numer węzła lub elementu",
     "",
     "",
     -1,
     false},
    {GroupTrigger::Flip,
     true,
     8,
     23,
     "&Flip",
     "&Flip",
     {"F", "L", "I", "P", "", ""},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     false},
    {GroupTrigger::Przydziel,
     true,
     9,
     30,
     "&Przydziel",
     "&Attach",
     {"A", "T", "T", "A", "C", "H"},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     true},
    {GroupTrigger::PrzezRozmiar,
     true,
     10,
     23,
     "Z&mień",
     "Chan&ge",
     {"DI", "VI", "SI", "O", "N", ""},
     true,
     false,
     "",
     "",
     "ROZMIAR",
     "Podaj nowy rozmiar elementu",
     2,
     false},
    {GroupTrigger::UsunElementy,
     false,
     11,
     23,
     "&Usuń",
     "&Delete",
     {"D", "E", "L", "E", "T", "E"},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     false},
    {GroupTrigger::Odgrupuj,
     true,
     12,
     23,
     "&Odgrupuj",
     "Group &out",
     {"U", "n", "G", "R", "U", "P"},
     true,
     false,
     "",
     "",
     "",
     "",
     -1,
     true},
    {GroupTrigger::NaCzesci,
     true,
     13,
     23,
     "&Podziel",
     "&Divide",
     {"D", "I", "V", "I", "D", "E"},
     true,
     false,
     "Ile części",
     "Na ile części podzielić linie",
     "",
     "",
     2,
     false},
};

GroupSetupInputs Inputs(bool modelShown) {
    GroupSetupInputs in;
    in.ModelShown = modelShown;
    in.MeshButtonDown = !modelShown;
    return in;
}

} // namespace

TEST(GroupSetups, EachCommandDescribesItsWindow) {
    for (const SetupRow& r : Rows) {
        SCOPED_TRACE(r.code);
        const auto s = GroupSetup(r.trigger, Inputs(r.modelShown));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Code, r.code);
        EXPECT_EQ(s->Height, 168);
        EXPECT_EQ(s->WidthSteps, r.widthSteps);
        EXPECT_EQ(s->MainCaption.Polish, QString::fromUtf8(r.polish));
        EXPECT_EQ(s->MainCaption.English, QString::fromUtf8(r.english));
        EXPECT_EQ(s->MainEnabled, r.code != 9);
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(s->Strip[k], QString::fromLatin1(r.strip[k])) << k;
        EXPECT_EQ(s->Arrow, ">");
        EXPECT_EQ(s->KindChoiceShown, r.kinds);
        EXPECT_EQ(s->NodeElementChoiceShown, r.nodesOrElements);
        EXPECT_EQ(s->Spin.has_value(), *r.spinCaption != 0);
        if (s->Spin) {
            EXPECT_EQ(s->Spin->Caption.Polish, QString::fromUtf8(r.spinCaption));
            EXPECT_EQ(s->Spin->Hint.Polish, QString::fromUtf8(r.spinHint));
            EXPECT_FALSE(s->Spin->Hint.English.isEmpty());
        }
        EXPECT_EQ(s->Edit.has_value(), *r.editCaption != 0);
        if (s->Edit) {
            EXPECT_EQ(s->Edit->Caption.Polish, QString::fromUtf8(r.editCaption));
            EXPECT_EQ(s->Edit->Hint.Polish, QString::fromUtf8(r.editHint));
        }
        EXPECT_EQ(s->ObjectFilter.value_or(-1), r.filter);
        EXPECT_EQ(s->ClearPickedItem, r.clearsPicked);
        // The ungroup, mesh-element delete and node search windows are shown
        // before they slide in; division by count and size draw the counts.
        EXPECT_EQ(s->ShownBeforeOpen, r.code == 12 || r.code == 11 || r.code == 7);
        EXPECT_EQ(s->DrawDivisions, r.code == 4 || r.code == 10);
        EXPECT_EQ(s->TickOrientation, r.code == 8);
    }
}

TEST(GroupSetups, AttachCaptionsItsButtonsAndTheElementTypeWindow) {
    const auto s = GroupSetup(GroupTrigger::Przydziel, Inputs(true));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->ButtonCaptions.size(), 9u);
    EXPECT_EQ(s->ButtonCaptions[0].first, "BitBtn4");
    EXPECT_EQ(s->ButtonCaptions[0].second, (Bilingual{"&Typy elem.", "&Type of el."}));
    EXPECT_EQ(s->ButtonCaptions[8].second, (Bilingual{"&Anuluj", "&Cancel"}));
    ASSERT_EQ(s->ElementTypeCaptions.size(), 2u);
    EXPECT_EQ(s->ElementTypeCaptions[1].second, (Bilingual{"&Zamknij", "&Close"}));
}

TEST(GroupSetups, GuardsLeaveTheWindowAlone) {
    struct Guard {
        const char* what;
        GroupTrigger trigger;
        GroupSetupInputs in;
    };
    auto with = [](auto f) {
        GroupSetupInputs in;
        f(in);
        return in;
    };
    const Guard guards[] = {
        {"group pressed twice", GroupTrigger::Grupuj, with([](auto& in) { in.Code = 2; })},
        {"delete pressed twice", GroupTrigger::Usun, with([](auto& in) { in.Code = 3; })},
        {"flip pressed twice", GroupTrigger::Flip, with([](auto& in) { in.Code = 8; })},
        {"ungroup twice", GroupTrigger::Odgrupuj, with([](auto& in) { in.Code = 12; })},
        {"ungroup on the mesh", GroupTrigger::Odgrupuj, with([](auto& in) { in.ModelShown = false; })},
        {"attach on the mesh", GroupTrigger::Przydziel, with([](auto& in) { in.ModelShown = false; })},
        {"mesh elements on the model", GroupTrigger::UsunElementy,
         with([](auto& in) { in.ModelShown = true; })},
        {"mesh elements with results", GroupTrigger::UsunElementy, with([](auto& in) {
             in.ModelShown = false;
             in.MeshButtonDown = true;
             in.ResultsLoaded = true;
         })},
    };
    for (const Guard& g : guards)
        EXPECT_FALSE(GroupSetup(g.trigger, g.in)) << g.what;
    // Attach has no check of its own code: a second press sets it up again.
    EXPECT_TRUE(GroupSetup(GroupTrigger::Przydziel, with([](auto& in) { in.Code = 9; })));
    // The search closes and opens the window again for the same command.
    EXPECT_TRUE(GroupSetup(GroupTrigger::Wyszukaj, with([](auto& in) { in.Code = 6; })));
}

TEST(GroupSetups, SpinAndEditRows) {
    auto spinOf = [](GroupTrigger t, int value, int target = 0, std::optional<int> divisions = {}) {
        GroupSetupInputs in;
        in.SpinValue = value;
        in.Target = target;
        in.TargetDivisions = divisions;
        return *GroupSetup(t, in);
    };
    // A count left by a search is far beyond a line's divisions: it becomes 4.
    GroupWindowSetup s = spinOf(GroupTrigger::PodzialLinii, 50000);
    EXPECT_EQ(s.Spin->Value, 4);
    EXPECT_EQ(s.Spin->Minimum, 1);
    EXPECT_EQ(s.Spin->Maximum, 32000);
    EXPECT_EQ(spinOf(GroupTrigger::PodzialLinii, 12).Spin->Value, 12);
    EXPECT_FALSE(spinOf(GroupTrigger::PodzialLinii, 12).SpinAfterOpen);
    // From the context menu over a line of 7 divisions the window shows 7.
    EXPECT_EQ(spinOf(GroupTrigger::PodzialLinii, 12, 5, 7).SpinAfterOpen, 7);
    // The search's range, and the parts count that never takes it over.
    EXPECT_EQ(spinOf(GroupTrigger::Wyszukaj, 5000000).Spin->Maximum, 10000000);
    EXPECT_EQ(spinOf(GroupTrigger::Wyszukaj, 5000000).Spin->Value, 5000000);
    s = spinOf(GroupTrigger::NaCzesci, 5000000);
    EXPECT_EQ(s.Spin->Maximum, 32000);
    EXPECT_EQ(s.Spin->Value, 32000);
    EXPECT_EQ(s.Spin->Hint.English, "How many parts to divide the lines into");
    EXPECT_EQ(spinOf(GroupTrigger::NaCzesci, 6).Spin->Value, 6);

    GroupSetupInputs in;
    EXPECT_EQ(GroupSetup(GroupTrigger::PrzezRozmiar, in)->Edit->Text, "0,200");
    in.Precision = 5;
    EXPECT_EQ(GroupSetup(GroupTrigger::PrzezRozmiar, in)->Edit->Text, "0,20000");
    // The coefficient edit keeps what the user typed last.
    EXPECT_FALSE(GroupSetup(GroupTrigger::DzielLinie, in)->Edit->Text);
}

TEST(CopySetups, GroupsHintsAndStrips) {
    ModelStore store;
    test::ModelBuilder b(store);
    // A model without objects and groups: only "ALL", no hint, the move
    // collapses nothing.
    CopyWindowSetup s = CopySetup(store, false, false);
    EXPECT_EQ(s.Groups, QStringList{"ALL"});
    EXPECT_FALSE(s.Hints);
    EXPECT_TRUE(s.CollapseToolWindows);
    s = CopySetup(store, true, false);
    EXPECT_FALSE(s.CollapseToolWindows);
    EXPECT_TRUE(s.FillAndOpen);
    // The move of an empty model with the window open writes its strip only.
    s = CopySetup(store, true, true);
    EXPECT_FALSE(s.FillAndOpen);
    EXPECT_EQ(s.Strip, (std::array<QString, 4>{"M", "O", "V", "E"}));

    b.Point(0, 0);
    store.Counters.GroupCount = 2;
    store.Register.GroupName(1) = "Slupy";
    store.Register.GroupName(2) = "Belki";
    store.Settings.RememberedGroupIndex[0] = 2;
    store.Settings.RememberedGroupIndex[1] = 1;
    for (bool move : {false, true}) {
        s = CopySetup(store, move, true);
        EXPECT_TRUE(s.CollapseToolWindows);
        EXPECT_TRUE(s.FillAndOpen);
        EXPECT_TRUE(s.StopIdleHint);
        EXPECT_EQ(s.Groups, (QStringList{"ALL", "Slupy", "Belki"}));
        EXPECT_EQ(s.SourceIndex, 2);
        EXPECT_EQ(s.TargetIndex, 1);
        EXPECT_EQ(s.Repaint, move);
        ASSERT_TRUE(s.Hints);
        EXPECT_TRUE((*s.Hints)[0].Polish.startsWith("Jesteś w oknie kopiowania/przesuwania"));
        EXPECT_TRUE((*s.Hints)[2].English.startsWith("Left mouse button CLICK"));
        EXPECT_EQ((*s.Hints)[3].Polish.contains("MORE"), move);
        EXPECT_EQ((*s.Hints)[3].English.contains("symmetric copy"), move);
        EXPECT_EQ(s.Strip[0], move ? "M" : "C");
    }
}

TEST(GroupList, NamesWithTheirVisibility) {
    ModelStore store;
    EXPECT_TRUE(GroupListItems(store).empty());
    store.Counters.GroupCount = 3;
    for (int g = 1; g <= 3; ++g)
        store.Register.GroupName(g) = QStringLiteral("G%1").arg(g);
    store.Settings.VisibleGroups = SetofByte{0, 2};
    const auto items = GroupListItems(store);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, "G1");
    EXPECT_FALSE(items[0].Checked);
    EXPECT_TRUE(items[1].Checked);
    EXPECT_FALSE(items[2].Checked);
}
