// The register window, offscreen, driven through its handlers with a
// recording message presenter.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <sys/stat.h>

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"
#include "register_gui.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Stands in for the model editor. Each call of SetSaveButtonDown(true) raises the count by one, so
// a test can tell a stored change from a refused or cancelled one.
struct SnapshotEditor : QuietModelWindow {
    int snapshots = 0;
    bool meshDown = false; // "Gen. MES"
    // The bool adds 1 when true and 0 when false, so a call that releases the button leaves the
    // count alone.
    void SetSaveButtonDown(bool down) override { snapshots += down; }
    bool MeshButtonDown() const override { return meshDown; }
};

// Joins the three windows to one store and one set of neighbours. Members are destroyed in reverse
// order of declaration, so the windows go first and what they were built with goes after them.
// Keep the application first and the windows last when adding members.
struct RegisterWindowFixture : ::testing::Test {
    QApplication& app = App(); // before any widget
    ModelStore store;
    RecordingPresenter presenter;
    SnapshotEditor editor;
    Neighbours nb = Neighbours::Defaults();
    QWidget owner;
    std::unique_ptr<TPrzekroj> section;
    std::unique_ptr<TBeton> material;
    // Built with references to the section and material windows, so it is declared after both and
    // destroyed before them.
    std::unique_ptr<TForm12> win;

    void SetUp() override {
        nb.Install(presenter);
        nb.Install(editor);
        section = std::make_unique<TPrzekroj>(store, nb, ProgramCatalogues().Profiles);
        material = std::make_unique<TBeton>(store, nb, ProgramCatalogues().Materials);
        win = std::make_unique<TForm12>(store, nb, *section, *material);
        owner.show();
    }
    // Runs before the fixture's members are destroyed, so the windows are hidden while the store,
    // the neighbours and the owner still exist.
    void TearDown() override {
        section->hide();
        material->hide();
        win->hide();
    }
    // Writes an entry straight into the store, past the window and its checks, so it can also set
    // up states the window would refuse. Entries count from 1: the first call raises Count from 0
    // to 1, fills Entry(1) and returns 1. The slot is cleared first, so cells not given here are
    // empty.
    int Add(int group, int kind, const QString& name, const QString& cell1 = {}) {
        PropertyRegister& r = store.Register;
        RegisterEntry& e = r.Entry(++r.Count);
        e.ClearEntry();
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        e.Cells[1] = cell1;
        return r.Count;
    }
    // Opens the window over the owner and then lists the given kind. SelectKind comes second
    // because the opening makes its own choice of kind, as the opening context test shows.
    void Open(int group, int kind) {
        win->DodajMaterial(&owner);
        win->SelectKind(group, kind);
    }
    // A cell without an item reads as an empty string, so a missing cell and an empty one look
    // alike here. Tests that depend on the row being there check rowCount() as well.
    QString Cell(int row, int column) const {
        const QTableWidgetItem* i = win->StringGrid1->item(row, column);
        return i ? i->text() : QString();
    }
    // Sets the text on the item itself, without opening an editor or sending keys. The edited row
    // must already have an item in that column, so call it only while an entry is being edited.
    void Type(int column, const QString& text) {
        win->StringGrid1->item(win->EditedGridRow(), column)->setText(text);
    }
};

} // namespace

TEST_F(RegisterWindowFixture, AddTypeAndAccept) {
    Open(1, 1);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowModality(), Qt::WindowModal);
    EXPECT_EQ(win->windowTitle(), "KELTA - parametry");
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    // The new entry takes its place in the register as soon as adding starts, before it is
    // accepted. That is why a cancel has to lower the count again.
    EXPECT_EQ(store.Register.Count, 1);
    EXPECT_EQ(Cell(0, 0), "Iso1");
    // isVisibleTo() asks whether the button would show together with its window, so the answer
    // concerns the button's own state.
    EXPECT_TRUE(win->DEF->isVisibleTo(win.get()));
    EXPECT_FALSE(win->BitBtn4->isEnabled());
    Type(1, "210000000");
    win->BitBtn2Click();
    EXPECT_FALSE(win->Editing());
    EXPECT_TRUE(presenter.texts.isEmpty()) << presenter.texts.join("|").toStdString();
    const RegisterEntry& e = store.Register.Entry(1);
    EXPECT_EQ(e.Group, 1);
    EXPECT_EQ(e.Kind, 1);
    EXPECT_EQ(e.Cells[0], "Iso1");
    EXPECT_EQ(e.Cells[1], "210000000");
    // Nothing typed this value: it comes with the new row and is stored with the rest.
    EXPECT_EQ(e.Cells[6], "auto");
    EXPECT_EQ(editor.snapshots, 1);
    EXPECT_EQ(win->StringGrid1->rowCount(), 1);
    EXPECT_TRUE(win->BitBtn4->isEnabled());
}

TEST_F(RegisterWindowFixture, FailedAcceptKeepsEditingAndCancelGivesTheRecordBack) {
    // The name is taken by a material (group 1), while the entry added below is a section (group
    // 2). Names therefore have to differ across the whole register, not just within a kind.
    Add(1, 1, "Steel");
    Open(2, 2);
    win->DodajClick();
    Type(0, "Steel");
    // A second mistake, made on purpose together with the duplicate name. The first accept reports
    // just the name and puts the cursor on column 0; the bad number is reported once the name is
    // right.
    Type(4, "x");
    win->BitBtn2Click();
    EXPECT_TRUE(win->Editing());
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_EQ(presenter.texts[0], MessageText(22, 0));
    EXPECT_EQ(win->StringGrid1->currentColumn(), 0);
    Type(0, "AJ");
    win->BitBtn2Click();
    EXPECT_EQ(presenter.texts.last(), MessageText(16, 0));
    EXPECT_EQ(win->StringGrid1->currentColumn(), 4);
    EXPECT_EQ(win->StringGrid1->currentRow(), win->EditedGridRow());
    // Nothing was stored.
    EXPECT_EQ(store.Register.Entry(2).Group, 0);
    EXPECT_TRUE(store.Register.Entry(2).Cells[0].isEmpty());
    // Adding had raised the count to 2. Cancelling brings it back to 1, and no snapshot is taken,
    // since the model did not change.
    win->MaterialyDodajAnuluj();
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Count, 1);
    EXPECT_EQ(editor.snapshots, 0);
}

TEST_F(RegisterWindowFixture, The256thEntryIsAcceptedAndThe257thRefused) {
    // Fills entries 1 to 255 with the names Te1 to Te255, which leaves one free place.
    while (store.Register.Count < 255)
        Add(2, 4, QString("Te%1").arg(store.Register.Count + 1));
    Open(2, 4);
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    // The number needs more than eight bits: held in a byte, 256 would turn into 0.
    EXPECT_EQ(win->EditedEntry(), 256);
    win->BitBtn2Click();
    ASSERT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Entry(256).Group, 2);
    // Edited again, entry 256 stays entry 256.
    win->StringGrid1->setCurrentCell(255, 0);
    win->EdytujMaterial();
    EXPECT_EQ(win->EditedEntry(), 256);
    Type(1, "20");
    win->BitBtn2Click();
    EXPECT_EQ(store.Register.Entry(256).Cells[1], "20");
    presenter.texts.clear();
    // With all 256 places taken, adding must stop before editing starts: the count stays and the
    // message is the one thing presented.
    win->DodajClick();
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Count, 256);
    EXPECT_EQ(presenter.texts, QStringList{RegisterFullMessage(0)});
}

TEST_F(RegisterWindowFixture, DeletingAnEntryInUseAsks) {
    Add(1, 1, "Iso1");
    Add(1, 1, "Iso2");
    Add(2, 2, "AJ1");
    const int o = store.AddObject(KindLine);
    // The set counts entries from 0, while Material and Section below hold the entry number
    // counted from 1. Iso2 is entry 2, so it is member 1 of the set and the value 2 in Material.
    store.Obj(o).Registers.Include(1); // Iso2
    store.Obj(o).Registers.Include(2); // AJ1
    store.Obj(o).Material = 2;
    store.Obj(o).Section = 3;
    store.Obj(o).ElementType = 5;
    Open(1, 1);
    win->StringGrid1->setCurrentCell(1, 0);
    // The answer the presenter gives to the question. With "no" the entry stays, and the one
    // recorded text shows that the question was asked.
    presenter.answer = mrNo;
    win->BitBtn3Click();
    EXPECT_EQ(presenter.texts.size(), 1);
    EXPECT_EQ(store.Register.Count, 3);
    // An unused entry goes without a question.
    presenter.texts.clear();
    win->StringGrid1->setCurrentCell(0, 0);
    win->BitBtn3Click();
    EXPECT_TRUE(presenter.texts.isEmpty());
    ASSERT_EQ(store.Register.Count, 2);
    // Removing entry 1 moves the later entries down by one, and the object's references must
    // follow: Material goes from 2 to 1, Section from 3 to 2, and the set from {1, 2} to {0, 1}.
    EXPECT_EQ(store.Obj(o).Material, 1);
    EXPECT_EQ(store.Obj(o).Section, 2);
    EXPECT_TRUE(store.Obj(o).Registers.Contains(0));
    EXPECT_TRUE(store.Obj(o).Registers.Contains(1));
    presenter.answer = mrYes;
    // Row 0 is now Iso2, which has become entry 1 and is still used by the object.
    win->StringGrid1->setCurrentCell(0, 0);
    win->BitBtn3Click();
    EXPECT_EQ(presenter.texts.size(), 1);
    ASSERT_EQ(store.Register.Count, 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "AJ1");
    // The object loses its material, and its element type is reset along with it.
    EXPECT_EQ(store.Obj(o).Material, 0);
    EXPECT_EQ(store.Obj(o).ElementType, 0);
    // Member 0 now stands for AJ1, which moved from entry 2 to entry 1. The set went from {0, 1}
    // to {0}: Iso2 was taken out and AJ1 moved down.
    EXPECT_TRUE(store.Obj(o).Registers.Contains(0));
    EXPECT_FALSE(store.Obj(o).Registers.Contains(1));
}

TEST_F(RegisterWindowFixture, RowsRememberTheirEntries) {
    // A model file may hold two entries of the same name and cell 1.
    Add(3, 1, "P", "1");
    Add(2, 4, "Twin", "0,0");
    Add(2, 4, "Twin", "0,0");
    // Marks the later twin, so that the test can tell afterwards which of the two was deleted.
    store.Register.Entry(3).Cells[2] = "second";
    Open(2, 4);
    ASSERT_EQ(win->StringGrid1->rowCount(), 2);
    // Entry 1 belongs to another kind and is not listed, so rows 0 and 1 stand for entries 2 and
    // 3. Neither the row number nor the name is enough to find the entry.
    EXPECT_EQ(win->RowEntry(1), 3);
    win->StringGrid1->setCurrentCell(1, 0);
    win->BitBtn3Click();
    ASSERT_EQ(store.Register.Count, 2);
    // The unmarked twin is left. A search by name and cell 1 would have found entry 2 first and
    // deleted the wrong one.
    EXPECT_EQ(store.Register.Entry(2).Cells[2], "");
    EXPECT_EQ(store.Register.Entry(1).Group, 3);
}

TEST_F(RegisterWindowFixture, EnglishTreeListsGaussPoints) {
    // Set before the window opens, because the title, buttons and tree are expected in this
    // language on opening.
    store.Language = 1;
    Add(2, 6, "Gauss1", "2");
    win->DodajMaterial(&owner);
    EXPECT_EQ(win->windowTitle(), "KELTA - parameters");
    EXPECT_EQ(win->BitBtn1->text(), "Add");
    QTreeWidgetItem* found = nullptr;
    for (auto* i : win->TreeView->findItems("Numbers of Gauss points", Qt::MatchExactly | Qt::MatchRecursive))
        found = i;
    ASSERT_NE(found, nullptr);
    win->TreeView->setCurrentItem(found);
    win->TreeViewClick();
    ASSERT_EQ(win->StringGrid1->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Gauss1");
    EXPECT_EQ(win->StringGrid1->horizontalHeaderItem(1)->text(), "Number of Gauss points");
    // Expanding one group collapses the others.
    QTreeWidgetItem* materials = win->TreeView->topLevelItem(0);
    QTreeWidgetItem* loads = win->TreeView->topLevelItem(2);
    materials->setExpanded(true);
    loads->setExpanded(true);
    EXPECT_FALSE(materials->isExpanded());
}

TEST_F(RegisterWindowFixture, SectionDefinitionCellAndPickLists) {
    Add(2, 2, "AJ1");
    Open(2, 2);
    win->StringGrid1->setCurrentCell(0, 0);
    win->EdytujMaterial();
    ASSERT_TRUE(win->Editing());
    // Column 9 holds the definition, which is not typed by hand: a cursor put there is sent back
    // to column 7.
    win->StringGrid1->setCurrentCell(0, 9);
    EXPECT_EQ(win->StringGrid1->currentColumn(), 7);
    EXPECT_FALSE(win->StringGrid1->item(0, 9)->flags() & Qt::ItemIsEditable);
    win->MaterialyDodajAnuluj();

    // The pick list of a hinge's coordinate system writes its choice.
    Open(2, 3);
    win->DodajClick();
    const QModelIndex index = win->StringGrid1->model()->index(win->EditedGridRow(), 8);
    win->StringGrid1->setCurrentIndex(index);
    win->StringGrid1->edit(index);
    // Starting the edit creates the cell's editor as a descendant of the grid, which is why it can
    // be looked up there.
    auto* combo = win->StringGrid1->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "global");
    EXPECT_FALSE(combo->isEditable()); // only its items
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The list may take a few turns of the event loop to appear, so the check is repeated until it
    // holds or times out. The click below needs the list on screen.
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(Cell(win->EditedGridRow(), 8), "local");
    // Other cells get a line editor of 80 characters.
    const QModelIndex name = win->StringGrid1->model()->index(win->EditedGridRow(), 0);
    win->StringGrid1->setCurrentIndex(name);
    win->StringGrid1->edit(name);
    QLineEdit* line = nullptr;
    for (auto* l : win->StringGrid1->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parentWidget())) line = l;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 80);
}

TEST_F(RegisterWindowFixture, DefOpensTheSectionWindowOnTheStoredDefinition) {
    const int n = Add(2, 2, "AJ1");
    store.Register.Entry(n).Cells[3] = "0";
    // Stored with the English word. The section window must understand it, although it writes the
    // definition back in Polish below.
    store.Register.Entry(n).Cells[9] = "Rectangular 0,3x0,6";
    Open(2, 2);
    win->StringGrid1->setCurrentCell(0, 0);
    win->EdytujMaterial();
    Type(9, "typed over"); // the window reads the stored text, not the grid
    win->DEFClick();
    ASSERT_TRUE(section->isVisible());
    EXPECT_EQ(section->Edit[1]->text(), "0,3");
    EXPECT_EQ(section->Edit[2]->text(), "0,6");
    section->Button2Click();
    EXPECT_EQ(Cell(0, 9), QStringLiteral("Prostokątny 0,3x0,6"));
    // The area follows from the definition: 0,3 x 0,6 = 0,18.
    EXPECT_EQ(Cell(0, 1), "0,18");
    EXPECT_EQ(Cell(0, 7), "m4");
    // The section window filled the grid's row; accepting the row carries the values into the
    // register.
    win->BitBtn2Click();
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Entry(n).Cells[1], "0,18");
    EXPECT_EQ(store.Register.Entry(n).Cells[9], QStringLiteral("Prostokątny 0,3x0,6"));
}

TEST_F(RegisterWindowFixture, DefOpensTheCatalogueOnTheRowsCode) {
    const int n = Add(1, 1, "Iso1");
    // The code is a list number and an item index, both padded to two characters: " 7x12" is item
    // 12 of list 7. The choice made below, item 4 of list 8, is written as " 8x 4".
    store.Register.Entry(n).Cells[9] = " 7x12";
    Open(1, 1);
    win->StringGrid1->setCurrentCell(0, 0);
    win->EdytujMaterial();
    win->DEFClick();
    ASSERT_TRUE(material->isVisible());
    EXPECT_EQ(material->ComboBox[7]->currentIndex(), 12);
    material->ComboBox[8]->setCurrentIndex(4);
    // The handler is called directly, as for a user's choice, so that list 8 becomes the one the
    // code is made from.
    material->ComboBoxChange(8);
    material->BitBtn2Click();
    EXPECT_EQ(Cell(0, 9), " 8x 4");
    EXPECT_EQ(Cell(0, 1), "2,1E08");
}

TEST_F(RegisterWindowFixture, TimeFunctionFileChosenOnAdding) {
    QTemporaryDir dir;
    const QString good = dir.filePath("f.txt"), bad = dir.filePath("g.txt");
    QFile f(good);
    f.open(QIODevice::WriteOnly);
    f.write("0.0 0.0\n0.1 1.5\n");
    f.close();
    QFile g(bad);
    g.open(QIODevice::WriteOnly);
    // The second value is not a number, so the file must be refused.
    g.write("0.0 zero\n");
    g.close();
    QString answer = bad;
    // Takes the place of the file dialog. The variable is captured by reference, so assigning to
    // answer changes what the next DodajClick() is given.
    win->AskTimeFunctionFile = [&answer] { return answer; };
    Open(3, 10);
    win->DodajClick();
    EXPECT_FALSE(win->Editing());
    // A refused file leaves no half-made entry behind.
    EXPECT_EQ(store.Register.Count, 0);
    EXPECT_EQ(presenter.texts, QStringList{MessageText(27, 0)});
    // A pipe is refused at once, named, without waiting for a writer.
    const QString pipe = dir.filePath("pipe.txt");
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // here does, so a window that simply opened the file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    answer = pipe;
    presenter.texts.clear();
    win->DodajClick();
    EXPECT_FALSE(win->Editing());
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_TRUE(presenter.texts[0].contains(pipe)) << presenter.texts[0].toStdString();
    answer = good;
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    EXPECT_EQ(Cell(win->EditedGridRow(), 2), good);
    // The number of points read from the file, which has two lines.
    EXPECT_EQ(Cell(win->EditedGridRow(), 3), "2");
    win->BitBtn2Click();
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Entry(1).Cells[2], good);
}

TEST_F(RegisterWindowFixture, ResultsShownAreReadOnly) {
    Add(1, 1, "Iso1");
    // These settings and the pressed mesh button make up the state "mesh shown". What then decides
    // whether the register opens is ResultsLoaded.
    store.Settings.MeshView = 1;
    store.Settings.ModelView = 0;
    editor.meshDown = true;
    // The mesh shown without results: the register does not open.
    win->DodajMaterial(&owner);
    EXPECT_FALSE(win->isVisible());
    store.ResultsLoaded = 1;
    Open(1, 1);
    ASSERT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), "KELTA - parametry   (tylko tryb odczytu)");
    EXPECT_FALSE(win->StringGrid1->isEnabled());
    // The handlers are called directly, past the disabled grid, so they have to refuse the change
    // themselves.
    win->DodajClick();
    win->StringGrid1->setCurrentCell(0, 0);
    win->BitBtn3Click();
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Count, 1);
    // "CLEAR" works in every display state.
    win->BitBtn6Click();
    EXPECT_EQ(store.Register.Count, 0);
}

TEST_F(RegisterWindowFixture, NewSchemeNameTakesTheLastChosenCategory) {
    Open(3, 9);
    win->DodajClick();
    EXPECT_EQ(Cell(0, 2), "Inne");
    Type(2, "Wiatr");
    win->BitBtn2Click();
    ASSERT_FALSE(win->Editing());
    // The category accepted with the first entry is offered for the second one in place of "Inne".
    win->DodajClick();
    EXPECT_EQ(Cell(1, 2), "Wiatr");
}

TEST_F(RegisterWindowFixture, OpeningContextChoosesTheKind) {
    Add(1, 1, "Iso1");
    Add(2, 2, "AJ1");
    win->DodajMaterial(&owner, 22);
    EXPECT_EQ(win->Opening(), 22);
    ASSERT_EQ(win->StringGrid1->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "AJ1");
    win->ZamknijMaterial();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(win->Opening(), 0);
    // The context is not simply group and kind written together: 22 lists group 2, kind 2, but 31
    // lists the entry of group 1, kind 1.
    win->DodajMaterial(&owner, 31);
    EXPECT_EQ(Cell(0, 0), "Iso1");
}

// Each opening takes the colours the profile holds then: the panel colour
// behind the controls, the background colour in the kind tree and the grid.
TEST_F(RegisterWindowFixture, OpeningColoursTheWindowFromTheProfile) {
    for (const auto& [panel, background] : {std::pair<QRgb, QRgb>{0xFF123456u, 0xFFFEDCBAu},
                                            std::pair<QRgb, QRgb>{0xFF00FF00u, 0xFF202020u}}) {
        // Two different pairs are tried on the same window, so colours taken once and kept would
        // fail the second round.
        store.Appearance.Colours[ColourSlot::Panel] = panel;
        store.Appearance.Colours[ColourSlot::Background] = background;
        win->DodajMaterial(&owner);
        EXPECT_EQ(win->palette().color(QPalette::Window).rgb(), panel);
        EXPECT_TRUE(win->autoFillBackground());
        EXPECT_EQ(win->TreeView->palette().color(QPalette::Base).rgb(), background);
        // Checks what is painted, not just the palette. The register is empty, so no row covers
        // the middle of the grid.
        const QImage grid = win->StringGrid1->viewport()->grab().toImage();
        EXPECT_EQ(grid.pixelColor(grid.width() / 2, grid.height() / 2).rgb(), background);
        win->ZamknijMaterial();
    }
}

// A pick list opened in a narrow column shows each of its items whole
// ("normal-F", "tangent-F" of a load's direction).
TEST_F(RegisterWindowFixture, APickListShowsItsItemsWhole) {
    Open(3, 2);
    win->DodajClick();
    const QModelIndex index = win->StringGrid1->model()->index(win->EditedGridRow(), 3);
    win->StringGrid1->setCurrentIndex(index);
    win->StringGrid1->edit(index);
    auto* combo = win->StringGrid1->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // findText() gives -1 for a missing item. Without this check the width loop could pass on a
    // list that lacks the long items.
    ASSERT_GE(combo->findText("tangent-F"), 0);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The style tells how much room is left for the text beside the arrow and frame, which is less
    // than the width of the whole box.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width())
            << combo->itemText(i).toStdString() << " in " << field.width();
}

namespace {
// Qt's warnings about an editor that is no longer the view's.
QStringList foreignEditorWarnings;
// Qt takes a plain function as its message handler, so the list it fills lives outside the test.
// Other messages are dropped while it is installed.
void RecordForeignEditors(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QStringLiteral("does not belong to this view"))) foreignEditorWarnings << text;
}

// The point is in the viewport's coordinates, so clicks must go to grid->viewport() and not to the
// grid.
QPoint CellCentre(QTableWidget* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column)).center();
}
} // namespace

// Cells edited as a user edits them (a double click, typing, Enter; a pick
// list chosen from with the keyboard, or typed into and confirmed with
// Enter; a click into another cell while
// editing; "Zapisz" while a cell is open) close their editors through the
// grid itself: Qt never warns of an editor that is not the grid's.
TEST_F(RegisterWindowFixture, CellEditorsCloseThroughTheirGrid) {
    foreignEditorWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordForeignEditors);
    Open(2, 3);
    win->show();
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    QTableWidget* grid = win->StringGrid1;
    const int row = win->EditedGridRow();
    QWidget* viewport = grid->viewport();
    // A name typed and confirmed.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 0));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 0));
    QLineEdit* line = nullptr;
    // Skips the text field inside a combo box, and hidden editors too, since a closed editor can
    // remain a child of the grid until it is deleted.
    for (auto* l : grid->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parentWidget()) && l->isVisible()) line = l;
    ASSERT_NE(line, nullptr);
    // The typed name replaces the suggested one instead of being added to it.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Przegub A"));
    QTest::keyClick(line, Qt::Key_Return);
    // Qt finishes an edit ended with Enter through the event loop, so pending events must run
    // before the cell is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(row, 0), QStringLiteral("Przegub A"));
    // The coordinate system's pick list: its second item chosen.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 8));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 8));
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QCoreApplication::processEvents();
    QWidget* popup = combo->view();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(row, 8), QStringLiteral("local"));
    // The pick list typed into and confirmed with Enter.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 8));
    combo = nullptr;
    for (auto* c : grid->findChildren<QComboBox*>())
        if (c->isVisible()) combo = c;
    ASSERT_NE(combo, nullptr);
    // The box is not editable, so the letters search its items and select the match.
    QTest::keyClicks(combo, QStringLiteral("global"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(row, 8), QStringLiteral("global"));
    // Typing into a cell, then clicking the next one, then saving with a
    // cell open.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 1));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, row, 1));
    // A real click on the button instead of a call to BitBtn2Click(), so the open editor meets the
    // same events as in use.
    QTest::mouseClick(win->BitBtn2, Qt::LeftButton);
    QCoreApplication::processEvents();

    // With the window active, as on a desktop, the editors get their focus
    // events: a pick list's item chosen with the mouse, a pick list left by
    // a click into another cell, a line editor left by a click on the tree.
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    const int next = win->EditedGridRow();
    win->activateWindow();
    // Qt gives keyboard focus to widgets of the active window, so the focus changes below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(grid, next, 8));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, next, 8));
    combo = nullptr;
    for (auto* c : grid->findChildren<QComboBox*>())
        if (c->isVisible()) combo = c;
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(next, 8), QStringLiteral("local"));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, next, 8));
    // Gives the open editor the focus, so that the click into the other cell takes it away again.
    for (auto* c : grid->findChildren<QComboBox*>())
        if (c->isVisible()) c->setFocus();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(grid, next, 0));
    QCoreApplication::processEvents();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(grid, next, 0));
    for (auto* l : grid->findChildren<QLineEdit*>())
        if (l->isVisible()) l->setFocus();
    QTest::mouseClick(win->TreeView->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    // Put back before the test ends, or messages from later tests would go to the recorder.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(foreignEditorWarnings.isEmpty()) << foreignEditorWarnings.join(QLatin1Char('\n')).toStdString();
}

// A selected pick-list cell drops its list down on F4, Alt+Down and Alt+Up
// pressed on the grid, as on the space bar; an item chosen there with the
// keys is written into the cell. A cell of free text opens no list on F4.
TEST_F(RegisterWindowFixture, F4AndAltDownDropAPickListCellsListDown) {
    Open(2, 3);
    win->show();
    win->activateWindow();
    win->DodajClick();
    ASSERT_TRUE(win->Editing());
    QTableWidget* grid = win->StringGrid1;
    const int row = win->EditedGridRow();
    // Finds a combo box whose list is actually dropped down; an editor that is open with its list
    // closed does not count.
    auto openList = [&]() -> QComboBox* {
        for (auto* c : grid->findChildren<QComboBox*>())
            if (c->isVisible() && c->view()->isVisible()) return c;
        return nullptr;
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}};
    for (const auto& [key, modifiers] : keys) {
        // Names the key in a failure message, since the three rounds share the same checks.
        SCOPED_TRACE(QKeySequence(int(key) | int(modifiers)).toString().toStdString());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 8));
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->currentColumn(), 8);
        QTest::keyClick(grid, key, modifiers);
        QCoreApplication::processEvents();
        QComboBox* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(grid->currentRow(), row); // Alt+Down does not move the cursor
        // Picks the item that is not current, so the cell has to change in every round: from index
        // 0 it takes 1, and otherwise 0. The two are neighbours, so one arrow key reaches either
        // from the other.
        const int chosen = list->currentIndex() == 0 ? 1 : 0;
        const QString expected = list->itemText(chosen);
        QTest::keyClick(list->view(), chosen == 1 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Cell(row, 8), expected);
    }
    // The name's cell takes text: F4 there opens no list.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
    QTest::keyClick(grid, Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_EQ(openList(), nullptr);
}

// A kind chosen in the tree with the keys lists that kind, as a click does:
// the grid never shows one kind while "Dodaj" adds another.
TEST_F(RegisterWindowFixture, AKindChosenByKeysInTheTreeIsTheKindListed) {
    Add(1, 1, "Stal");
    Add(1, 2, "Beton");
    win->DodajMaterial(&owner);
    win->activateWindow();
    QTreeWidget* tree = win->TreeView;
    QTreeWidgetItem* materials = tree->topLevelItem(0);
    // A child of a collapsed item has no place on screen, so the group must be open before the
    // child's rectangle is asked for.
    materials->setExpanded(true);
    const QRect first = tree->visualItemRect(materials->child(0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(Cell(0, 0), "Stal");
    // The key moves the tree's current item without any click, so the grid has to follow the
    // current item and not just the mouse.
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), materials->child(1));
    // One row means that the new kind replaced the old list and was not added below it.
    EXPECT_EQ(win->StringGrid1->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Beton");
    EXPECT_EQ(win->StringGrid1->horizontalHeaderItem(0)->text(),
              RegisterColumnCaption(1, 2, 0, store.Language));
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(Cell(0, 0), "Stal");
}
