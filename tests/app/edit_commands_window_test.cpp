// The model window's group, delete, copy, move, division, flip, search,
// merge and distance commands as the user reaches them: ribbon buttons
// clicked, the context menu's entry points called with its item, the tool
// windows recorded.

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "core/model_builder.h"
#include "core/modes.h"
#include "editor_window_fixture.h"
#include "view/model_drawing.h"

using namespace kelta;

namespace {

struct EditCommands : test::EditorWindowFixture {
    void Click(RibbonName name) { test::ClickButton(Find<QAbstractButton>(name)); }
};

} // namespace

TEST_F(EditCommands, GroupSetUpsFromTheRibbon) {
    Click(Ribbon::Grupuj2);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up 2", "toggle 7"}));
    EXPECT_EQ(entry.group->Strip[0], "G");
    // A second press leaves the open window as it is.
    entry.log.clear();
    Click(Ribbon::Grupuj2Widok);
    EXPECT_TRUE(entry.log.isEmpty());
    // "Odgrupuj" collapses it and slides it in again, shown first.
    Click(Ribbon::Odgrupuj1);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up 12", "shown", "toggle 7"}));
    EXPECT_EQ(entry.group->Strip[1], "n");
    // "Flip" ticks "Orientacja" even when it was unticked.
    QCheckBox* orientation = f2->Numbering().Labels[size_t(LabelLayer::Orientation)];
    ASSERT_FALSE(orientation->isChecked());
    Click(Ribbon::Flip1);
    EXPECT_TRUE(orientation->isChecked());
    EXPECT_EQ(entry.code, 8);
}

TEST_F(EditCommands, DeleteFollowsTheDisplay) {
    Click(Ribbon::SpeedButton9);
    EXPECT_EQ(entry.code, 3);
    EXPECT_EQ(entry.group->Strip[0], "C");
    // The mesh shown: the mesh elements; with results: nothing at all.
    entry.CollapseToolWindows();
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    f2->SetMeshButtonDown(true);
    Click(Ribbon::SpeedButton9);
    EXPECT_EQ(entry.code, 11);
    EXPECT_EQ(entry.group->Strip, (std::array<QString, 6>{"D", "E", "L", "E", "T", "E"}));
    entry.CollapseToolWindows();
    entry.log.clear();
    store.ResultsLoaded = 1;
    Click(Ribbon::SpeedButton9);
    EXPECT_TRUE(entry.log.isEmpty());
}

TEST_F(EditCommands, SearchReopensAndDivisionsFollowTheContextMenu) {
    test::ModelBuilder b(store);
    const int line = b.Line({b.Point(0, 0), b.Point(1, 0)}, 7);
    Click(Ribbon::SpeedButton18);
    Click(Ribbon::SpeedButton18);
    EXPECT_EQ(entry.log,
              (QStringList{"collapse", "set up 6", "toggle 7", "collapse", "set up 6", "toggle 7"}));
    EXPECT_EQ(entry.group->Spin->Maximum, 10000000);
    entry.spin = 50000;
    entry.log.clear();
    f2->PodzialLinii1(line);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up 4", "toggle 7", "spin 7"}));
    EXPECT_EQ(entry.group->Spin->Value, 4);
    EXPECT_EQ(f2->EditCommands().ObjectType->currentIndex(), 2); // "Linie"
    // A context item that is no object is no target.
    entry.CollapseToolWindows();
    entry.log.clear();
    f2->PodzialLinii1(99);
    EXPECT_FALSE(entry.log.contains("spin 7"));
}

TEST_F(EditCommands, ImmediateDeletionWithAndWithoutTarget) {
    test::ModelBuilder b(store);
    const int p = b.Point(0, 0);
    f2->EditCommands().ObjectType->setCurrentIndex(3);
    const int snapshots = store.Undo.Position();
    f2->Usu2Click(p);
    EXPECT_TRUE(entry.log.contains("delete 0 ALL"));
    EXPECT_EQ(store.Undo.Position(), snapshots + 1);
    EXPECT_EQ(f2->EditCommands().ObjectType->currentIndex(), 3);
    entry.log.clear();
    f2->Usu2Click(0);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up 3", "toggle 7"}));
    EXPECT_EQ(f2->EditCommands().ObjectType->currentIndex(), 3);
}

TEST_F(EditCommands, CopyAndMove) {
    test::ModelBuilder b(store);
    const int p1 = b.Point(0, 0), p2 = b.Point(1, 0), p3 = b.Point(1, 1);
    const int surface = b.Surface({p1, p2, p3}, {});
    store.Counters.GroupCount = 1;
    store.Register.GroupName(1) = "Strop";
    store.Settings.RememberedGroupIndex[1] = 1;
    // "Kopiuj" over a surface: the filter "Powierzchnie", the surface selected.
    f2->Kopiuj2Click(surface);
    EXPECT_EQ(f2->EditCommands().ObjectType->currentText(), "Powierzchnie");
    EXPECT_EQ(store.Obj(surface).Selected, 1);
    ASSERT_TRUE(entry.copy);
    EXPECT_EQ(entry.copy->Groups, (QStringList{"ALL", "Strop"}));
    EXPECT_EQ(entry.copy->TargetIndex, 1);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up copy", "toggle 6", "front 6"}));
    EXPECT_TRUE(Hints()[0].startsWith("Jesteś w oknie kopiowania"));
    EXPECT_EQ(Hints()[3], "Klawisz M wyświetla zaznaczone wcześniej obiekty.");
    // The ribbon's "Kopiuj/Przesuń" sets the filter to "All".
    Click(Ribbon::SpeedButton2);
    EXPECT_EQ(f2->EditCommands().ObjectType->currentIndex(), 0);

    store.Language = 1;
    entry.log.clear();
    f2->Przesu2Click(0);
    EXPECT_EQ(entry.log, (QStringList{"collapse", "set up move", "toggle 6", "focus move"}));
    EXPECT_TRUE(Hints()[3].endsWith("for example symmetric copy."));
    EXPECT_FALSE(f2->IdleHintRunning());
}

TEST_F(EditCommands, MergeDistanceAndRecentModels) {
    test::ModelBuilder b(store);
    b.Line({b.Point(0, 0), b.Point(1, 0)});
    b.Line({b.Point(0, 0), b.Point(1, 0)});
    const int snapshots = store.Undo.Position();
    Click(Ribbon::Scalaj1);
    EXPECT_EQ(store.Header.N, 3);
    EXPECT_EQ(store.Undo.Position(), snapshots + 1);
    // Results on the mesh: the merge is disabled and does nothing.
    f2->Frame().Merge->setEnabled(false);
    EXPECT_FALSE(Find<QToolButton>(Ribbon::Scalaj1)->isEnabled());

    Click(Ribbon::SpeedButton33);
    EXPECT_EQ(store.MouseMode, PokazOdl);
    EXPECT_EQ(store.Header.PickFieldIndexLine, 0);
    EXPECT_EQ(entry.dimensionCaption, "Odległość");

    // A refused close of the model window opens no recent model.
    struct Refuse : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Close) return false;
            e->ignore();
            return true;
        }
    } refuse;
    f2->show();
    f2->installEventFilter(&refuse);
    const QString before = windows->Form1->ModelPath();
    windows->Form1->SetRecent({"/nonexistent/a.klt", "", "", ""});
    f2->F1Execute();
    EXPECT_EQ(windows->Form1->ModelPath(), before);
    EXPECT_TRUE(f2->isVisible());
    f2->removeEventFilter(&refuse);
    f2->hide();
}

TEST_F(EditCommands, GroupListAndToolbar) {
    store.Counters.GroupCount = 2;
    store.Register.GroupName(1) = "A";
    store.Register.GroupName(2) = "B";
    Click(Ribbon::EdytujGrupe);
    EXPECT_EQ(entry.groupList, (QStringList{"A", "B"}));
    entry.log.clear();
    test::ClickButton(f2->SchemeBar().AllGroups);
    test::ClickButton(f2->SchemeBar().Group);
    EXPECT_EQ(entry.log, (QStringList{"all groups", "collapse", "set up 2", "toggle 7"}));
}
