// Cells edited on a real screen as a user edits them, in the register window
// and in the scheme calculator: a double click, typing, then a click on
// another row, another table, a button or another page, Enter, or the window
// closed while the editor is open. No view is ever handed an editor it does
// not hold (Qt says so with "commitData/closeEditor called with an editor
// that does not belong to this view").

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "realscreen/real_screen.h"
#include "register/register_kinds.h"
#include "register/ui/register_window.h"
#include "results/ui/scheme_calculator_window.h"

using namespace kelta;

namespace {

QStringList* caught = nullptr;
QtMessageHandler before = nullptr;

void Catch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (caught && text.contains(QLatin1String("does not belong to this view"))) caught->append(text);
    if (before) before(type, context, text);
}

// Qt's warnings of a view handed a foreign editor, while it lives; each
// step's new ones are kept under the step's name.
struct ViewWarnings {
    QStringList seen, faults;
    ViewWarnings() {
        caught = &seen;
        before = qInstallMessageHandler(Catch);
    }
    ~ViewWarnings() {
        qInstallMessageHandler(before);
        caught = nullptr;
    }
    void After(const QString& step) {
        QCoreApplication::processEvents();
        for (const QString& w : seen)
            faults << step + QStringLiteral(": ") + w;
        seen.clear();
    }
};

QPoint CellCentre(QTableWidget* t, int row, int column) {
    return t->visualRect(t->model()->index(row, column)).center();
}

// The editor a table holds open, found in the table.
QWidget* OpenEditor(QTableWidget* t) {
    for (QWidget* w : t->viewport()->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) &&
            w->parentWidget() == t->viewport())
            return w;
    return nullptr;
}

// A cell's editor opened by a double click as the window system sends it (a
// click, then the second press as a double click), and text typed into it.
void TypeInto(QTableWidget* t, int row, int column, const QString& text) {
    const QPoint at = CellCentre(t, row, column);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    test::Settled(1000);
    QWidget* editor = OpenEditor(t);
    ASSERT_TRUE(editor) << "no editor in " << t->objectName().toStdString() << " " << row << "," << column;
    QWidget* typed = editor;
    if (auto* c = qobject_cast<QComboBox*>(editor); c && c->lineEdit()) typed = c->lineEdit();
    QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typed, text);
}

void Press(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    test::Settled(1000);
}

template <class T> T* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// The register's kind (group, kind) clicked in its tree.
void ChooseKind(TForm12& r, int group, int kind) {
    QTreeWidget* tree = r.TreeView;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = tree->topLevelItem(i);
        for (int j = 0; j < g->childCount(); ++j) {
            QTreeWidgetItem* k = g->child(j);
            if (k->data(0, Qt::UserRole).toInt() != group || k->data(0, Qt::UserRole + 1).toInt() != kind) continue;
            tree->expandItem(g);
            tree->scrollToItem(k);
            test::Settled(1000);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(k).center());
            test::Settled(1000);
            return;
        }
    }
    FAIL() << "no kind " << group << "." << kind << " in the tree";
}

} // namespace

TEST(RealScreenCellEditing, TheRegistersGridIsNeverHandedAForeignEditor) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    ViewWarnings warnings;
    p.Click(Ribbon::SpeedButton14); // "Rejestr"
    TForm12* r = Shown<TForm12>();
    ASSERT_TRUE(r);
    ChooseKind(*r, 3, 9); // the load schemes: a name, a number, a category from a pick list
    QTableWidget* grid = r->StringGrid1;
    ASSERT_GE(grid->rowCount(), 2);
    // Each walk begins with the row taken for editing by a double click.
    auto begin = [&](int row) {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
        test::Settled(1000);
    };
    begin(0);
    TypeInto(grid, 0, 0, QStringLiteral("Stale G"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 0));
    warnings.After(QStringLiteral("name typed, another row clicked"));
    TypeInto(grid, 0, 2, QStringLiteral("Wiatr"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 0));
    warnings.After(QStringLiteral("category typed, another cell clicked"));
    TypeInto(grid, 0, 2, QStringLiteral("Inne"));
    QTest::keyClick(OpenEditor(grid), Qt::Key_Return);
    warnings.After(QStringLiteral("category typed, Enter"));
    TypeInto(grid, 0, 0, QStringLiteral("Stale G2"));
    Press(r->BitBtn2); // "Zastosuj"
    warnings.After(QStringLiteral("name typed, Zastosuj"));
    begin(1);
    TypeInto(grid, 1, 0, QStringLiteral("Sila P"));
    Press(r->BitBtn5); // "Anuluj"
    warnings.After(QStringLiteral("name typed, Anuluj"));
    begin(1);
    TypeInto(grid, 1, 2, QStringLiteral("Zmienne"));
    Press(r->BitBtn2);
    warnings.After(QStringLiteral("category typed, Zastosuj"));
    // Esc while a cell is edited: the edit ends; Esc again is "Anuluj";
    // then "Zamknij".
    begin(1);
    TypeInto(grid, 1, 2, QStringLiteral("Wiatr"));
    QTest::keyClick(OpenEditor(grid), Qt::Key_Escape);
    warnings.After(QStringLiteral("category typed, Esc"));
    QTest::keyClick(grid, Qt::Key_Escape);
    warnings.After(QStringLiteral("Esc again"));
    Press(r->BitBtn4);
    warnings.After(QStringLiteral("Zamknij"));
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(warnings.faults.isEmpty()) << warnings.faults.join('\n').toStdString();
}

TEST(RealScreenCellEditing, TheCalculatorsTablesAreNeverHandedAForeignEditor) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    p.LoadResults();
    ViewWarnings warnings;
    p.Click(Ribbon::SpeedButton121); // the superposition
    TOblicz* calc = Shown<TOblicz>();
    ASSERT_TRUE(calc);
    TypeInto(calc->ValueListEditor1, 0, 1, QStringLiteral("1,35"));
    QTest::mouseClick(calc->ValueListEditor1->viewport(), Qt::LeftButton, {}, CellCentre(calc->ValueListEditor1, 1, 1));
    warnings.After(QStringLiteral("γ typed, another row clicked"));
    TypeInto(calc->ValueListEditor1, 1, 1, QStringLiteral("1,5"));
    QTest::mouseClick(calc->ValueListEditor5->viewport(), Qt::LeftButton, {}, CellCentre(calc->ValueListEditor5, 0, 1));
    warnings.After(QStringLiteral("γ typed, the ψ table clicked"));
    TypeInto(calc->ValueListEditor5, 0, 1, QStringLiteral("0,7"));
    QTest::mouseClick(calc->CheckListBox7->viewport(), Qt::LeftButton, {},
                      calc->CheckListBox7->visualItemRect(calc->CheckListBox7->item(1)).center());
    warnings.After(QStringLiteral("ψ typed, the scheme list clicked"));
    TypeInto(calc->ValueListEditor1, 0, 1, QStringLiteral("1,1"));
    p.Click(Ribbon::SpeedButton123); // another page while the cell is edited
    warnings.After(QStringLiteral("γ typed, the combination page opened"));
    TypeInto(calc->ValueListEditor3, 0, 1, QStringLiteral("1,2"));
    p.Click(Ribbon::SpeedButton122);
    warnings.After(QStringLiteral("combination factor typed, the envelope page opened"));
    TypeInto(calc->ValueListEditor4, 0, 1, QStringLiteral("1,2"));
    QTest::keyClick(OpenEditor(calc->ValueListEditor4), Qt::Key_Return);
    warnings.After(QStringLiteral("envelope factor typed, Enter"));
    TypeInto(calc->StringGrid1, 0, 1, QStringLiteral("1"));
    Press(calc->OKBtn); // the window closed while the cell is edited
    warnings.After(QStringLiteral("exclusion typed, the window closed"));
    EXPECT_FALSE(calc->isVisible());
    EXPECT_TRUE(warnings.faults.isEmpty()) << warnings.faults.join('\n').toStdString();
}

namespace {

// The frame with its schemes and forces (directed along y), and a rigid
// support entry at its feet.
bool WritePickListFrame(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "10");
    s.Register.Entry(s.Register.Count).Cells[3] = QStringLiteral("y");
    test::AddScheme(s, "Wiatr z lewej", 2, "Wiatr", {2}, "2,5");
    s.Register.Entry(s.Register.Count).Cells[3] = QStringLiteral("x");
    s.Header.SchemeCount = 2;
    RegisterEntry& support = s.Register.Entry(++s.Register.Count);
    support.Group = 4;
    support.Kind = 1;
    support.Cells = {"Utwierdzenie", "Yes", "Yes", "Yes", "No", "No", "Yes"};
    for (int foot : {1, 4, 6})
        s.Obj(foot).Registers.Include(uint8_t(s.Register.Count - 1));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// The editor of a cell opened as a user opens it: the row taken for editing
// by a double click, then a click and a double click on the cell.
QComboBox* OpenPickList(QTableWidget* grid, int row, int column) {
    const QPoint at = CellCentre(grid, row, column);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
    test::Settled(1000);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    test::Settled(1000);
    return qobject_cast<QComboBox*>(OpenEditor(grid));
}

QString CellText(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* i = grid->item(row, column);
    return i ? i->text() : QString();
}

} // namespace

// The register's pick-list cells in each language: "Rodzaj" of a scheme
// drops down on its arrow and stays open until an item is clicked, which
// the cell then holds; "Kierunek" of a force steps through its items with
// the arrow keys and drops down on Alt+Down without ending the edit; a
// selected cell of "fiY" drops its list on F4 pressed on the grid; a
// Yes/No cell typed "NoY" holds "No", and "Zastosuj" keeps only items.
TEST(RealScreenCellEditing, APickListCellOpensOnItsArrowAndKeysAndTakesOnlyItsItems) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language, WritePickListFrame);
        p.Click(Ribbon::SpeedButton14); // "Rejestr"
        TForm12* r = Shown<TForm12>();
        ASSERT_TRUE(r);
        QTableWidget* grid = r->StringGrid1;

        // "Rodzaj": the arrow drops the list, which stays; a click on an item.
        ChooseKind(*r, 3, 9);
        QComboBox* kind = OpenPickList(grid, 1, 2);
        ASSERT_TRUE(kind) << "no pick list in \"Rodzaj\"";
        EXPECT_FALSE(kind->isEditable());
        const QStringList categories = SchemeCategoryNames(language);
        ASSERT_EQ(kind->count(), categories.size());
        for (int i = 0; i < kind->count(); ++i)
            EXPECT_EQ(kind->itemText(i), categories[i]);
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r, test::EventDeadline));
        QStyleOptionComboBox o;
        o.initFrom(kind);
        const QRect arrow =
            kind->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, kind);
        QTest::mouseClick(kind, Qt::LeftButton, {}, arrow.center());
        QAbstractItemView* list = kind->view();
        ASSERT_TRUE(test::WaitFor([&] { return list->isVisible(); }, test::EventDeadline));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), test::EventDeadline));
        test::Settled();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_TRUE(list->isVisible()) << "the list closed as it dropped";
        EXPECT_EQ(OpenEditor(grid), kind) << "the edit ended as the list dropped";
        const QModelIndex snow = list->model()->index(3, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(snow).center());
        ASSERT_TRUE(test::WaitFor([&] { return !list->isVisible(); }, test::EventDeadline));
        test::Settled(1000);
        EXPECT_EQ(OpenEditor(grid), nullptr);
        EXPECT_EQ(CellText(grid, 1, 2), categories[3]);
        Press(r->BitBtn2); // "Zastosuj"
        EXPECT_FALSE(r->Editing());

        // "Kierunek": Down steps without ending the edit; Alt+Down drops the
        // list; Enter there takes the item.
        ChooseKind(*r, 3, 1);
        QComboBox* direction = OpenPickList(grid, 0, 3);
        ASSERT_TRUE(direction) << "no pick list in \"Kierunek\"";
        ASSERT_EQ(direction->currentText(), "y");
        QTest::keyClick(direction, Qt::Key_Down);
        test::Settled(1000);
        EXPECT_EQ(OpenEditor(grid), direction) << "a key ended the edit";
        EXPECT_EQ(direction->currentText(), "z");
        QTest::keyClick(direction, Qt::Key_Down, Qt::AltModifier);
        list = direction->view();
        ASSERT_TRUE(test::WaitFor([&] { return list->isVisible(); }, test::EventDeadline));
        test::Settled();
        EXPECT_EQ(OpenEditor(grid), direction) << "the edit ended as the list dropped";
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(test::WaitFor([&] { return !list->isVisible(); }, test::EventDeadline));
        test::Settled(1000);
        EXPECT_EQ(CellText(grid, 0, 3), "fix");
        Press(r->BitBtn2);

        // A Yes/No cell selected with one click, F4 pressed on the grid: the
        // list drops down; Down and Enter there put the other item in.
        ChooseKind(*r, 4, 1);
        ASSERT_TRUE(OpenPickList(grid, 0, 4)) << "no pick list in \"fiX\""; // the row is edited
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 5));
        test::Settled(1000);
        const QString before = CellText(grid, 0, 5);
        QTest::keyClick(grid, Qt::Key_F4);
        auto* fiY = qobject_cast<QComboBox*>(OpenEditor(grid));
        ASSERT_TRUE(fiY) << "F4 opened no pick list in \"fiY\"";
        list = fiY->view();
        ASSERT_TRUE(test::WaitFor([&] { return list->isVisible(); }, test::EventDeadline));
        test::Settled();
        QTest::keyClick(list, fiY->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(test::WaitFor([&] { return !list->isVisible(); }, test::EventDeadline));
        test::Settled(1000);
        EXPECT_NE(CellText(grid, 0, 5), before);
        EXPECT_TRUE(CellText(grid, 0, 5) == "Yes" || CellText(grid, 0, 5) == "No");

        // A Yes/No cell: "NoY" typed, the cell holds an item.
        QComboBox* fixed = OpenPickList(grid, 0, 4);
        ASSERT_TRUE(fixed) << "no pick list in \"fiX\"";
        QTest::keyClicks(fixed, QStringLiteral("NoY"));
        QTest::keyClick(fixed, Qt::Key_Return);
        test::Settled(1000);
        EXPECT_EQ(CellText(grid, 0, 4), "No");
        Press(r->BitBtn2);
        EXPECT_FALSE(r->Editing());
        const int support = p.store.Register.Count;
        for (int c = 1; c <= 6; ++c)
            EXPECT_TRUE(p.store.Register.Entry(support).Cells[size_t(c)] == "Yes" ||
                        p.store.Register.Entry(support).Cells[size_t(c)] == "No")
                << c << " " << p.store.Register.Entry(support).Cells[size_t(c)].toStdString();
        Press(r->BitBtn4); // "Zamknij"
    }
}
