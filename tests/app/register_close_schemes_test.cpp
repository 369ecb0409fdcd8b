// The scheme bar after the register window closes, as a user gets there: a
// load entry added in the register with its scheme typed, "Zamknij", then
// the scheme spin box and the scheme list read. With "DODAJ" down the spin
// box goes to the highest scheme; otherwise it keeps its scheme and the
// list shows that scheme.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// "Rejestr", a new "Siła skupiona" of "Obciążenia" with its scheme cell
// typed, "Zastosuj", "Zamknij".
void AddLoadInScheme(Program& p, const char* scheme) {
    QTest::mouseClick(p.windows.Form2->ModelCommands().Register, Qt::LeftButton);
    TForm12& reg = *p.windows.Form12;
    ASSERT_TRUE(reg.isVisible());
    QTreeWidget* tree = reg.TreeView;
    const QList<QTreeWidgetItem*> groups = tree->findItems(QString::fromUtf8("Obciążenia"), Qt::MatchExactly);
    ASSERT_EQ(groups.size(), 1);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(groups[0]).center());
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < groups[0]->childCount(); ++i)
        if (groups[0]->child(i)->text(0) == QString::fromUtf8("Siła skupiona")) item = groups[0]->child(i);
    ASSERT_TRUE(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    const int before = p.store.Register.Count;
    QTest::mouseClick(reg.BitBtn1, Qt::LeftButton); // "Dodaj"
    ASSERT_TRUE(reg.Editing());
    QTableWidget* grid = reg.StringGrid1;
    const QModelIndex cell = grid->model()->index(reg.EditedGridRow(), 1);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_EQ(grid->currentIndex(), cell);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* line = nullptr;
    for (auto* l : grid->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parentWidget())) line = l;
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QString::fromLatin1(scheme));
    QTest::keyClick(line, Qt::Key_Return);
    QTest::mouseClick(reg.BitBtn2, Qt::LeftButton); // "Zastosuj"
    ASSERT_EQ(p.store.Register.Count, before + 1) << p.answers.texts.join('|').toStdString();
    EXPECT_EQ(p.store.Register.Entry(before + 1).Cells[1], QString::fromLatin1(scheme));
    QTest::mouseClick(reg.BitBtn4, Qt::LeftButton); // "Zamknij"
    EXPECT_FALSE(reg.isVisible());
}

} // namespace

TEST(RegisterCloseSchemes, WithDodajUpTheListFollowsTheSpinBox) {
    Program p("Schemes");
    Entry(p.store, 3, 1, {"H", "1", "10", "y"});
    Entry(p.store, 3, 1, {"V", "3", "-5", "y"});
    p.Show();
    TForm2& w = *p.windows.Form2;
    p.OpenAndCloseRegister(); // schemes 1 to 3 made, the spin box on 3
    ASSERT_EQ(p.store.Header.SchemeCount, 3);
    ASSERT_FALSE(w.SchemeBar().Add->isChecked());
    ASSERT_EQ(w.Side().Scheme->value(), 3);
    for (int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        p.PickScheme(shown);
        AddLoadInScheme(p, "2"); // a scheme that exists: none is made
        EXPECT_EQ(p.store.Header.SchemeCount, 3);
        EXPECT_EQ(w.Side().Scheme->value(), shown);
        EXPECT_EQ(w.SchemeBar().Schemes->currentIndex(), shown);
    }
}

TEST(RegisterCloseSchemes, WithDodajDownTheSpinBoxGoesToTheHighestScheme) {
    Program p("Nowy");
    TForm2& w = *p.windows.Form2;
    p.windows.Form1->ShowUnitsForNewModel = [] {};
    p.windows.Form1->New1->trigger();
    ASSERT_TRUE(WaitFor([&] { return w.isVisible(); }));
    p.area = p.windows.View->Area;
    ASSERT_TRUE(w.SchemeBar().Add->isChecked()); // a new model's "DODAJ" waits for a name
    AddLoadInScheme(p, "4");
    EXPECT_EQ(p.store.Header.SchemeCount, 4);
    EXPECT_EQ(w.Side().Scheme->value(), 4);
    EXPECT_EQ(w.SchemeBar().Schemes->currentIndex(), 4);
    EXPECT_EQ(w.SchemeBar().Schemes->currentText(), "Schem4");
}
