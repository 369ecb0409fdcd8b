// A stored register row edited as a user edits it: a double click on one of
// its value cells starts the edit in that cell, so what is typed changes the
// value and never the entry's name.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"
#include "register_gui.h"

using namespace kelta;
using namespace kelta::test;

namespace {

QStringList foreignEditors;
void RecordForeignEditors(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QLatin1String("does not belong to this view"))) foreignEditors << text;
}

struct RegisterCellEdit : ::testing::Test {
    QApplication& app = App();
    ModelStore store;
    RecordingPresenter presenter;
    QuietModelWindow editor;
    Neighbours nb = Neighbours::Defaults();
    QWidget owner;
    std::unique_ptr<TPrzekroj> section;
    std::unique_ptr<TBeton> material;
    std::unique_ptr<TForm12> win;

    void SetUp() override {
        nb.Install(presenter);
        nb.Install(editor);
        store.Settings.ModelView = 1;
        section = std::make_unique<TPrzekroj>(store, nb, ProgramCatalogues().Profiles);
        material = std::make_unique<TBeton>(store, nb, ProgramCatalogues().Materials);
        win = std::make_unique<TForm12>(store, nb, *section, *material);
        owner.show();
    }
    void TearDown() override { win->hide(); }
    void Add(int group, int kind, const QString& name, const QString& cell1, const QString& cell2) {
        RegisterEntry& e = store.Register.Entry(++store.Register.Count);
        e.ClearEntry();
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        e.Cells[1] = cell1;
        e.Cells[2] = cell2;
    }
    QPoint CellCentre(int row, int column) const {
        return win->StringGrid1->visualRect(win->StringGrid1->model()->index(row, column)).center();
    }
    // A double click as the system delivers it: press and release, then the
    // double click (QTest's double click alone sends only the last).
    void DoubleClick(QPoint at) const {
        QWidget* viewport = win->StringGrid1->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
    QLineEdit* OpenEditor() const {
        for (auto* l : win->StringGrid1->findChildren<QLineEdit*>())
            if (l->isVisible()) return l;
        return nullptr;
    }
};

TEST_F(RegisterCellEdit, DoubleClickOnAValueEditsThatValueNotTheName) {
    foreignEditors.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordForeignEditors);
    Add(2, 4, "Te1", "10", "0");
    Add(2, 4, "Te2", "20", "0");
    win->DodajMaterial(&owner);
    win->SelectKind(2, 4);
    win->show();
    DoubleClick(CellCentre(1, 1));
    ASSERT_TRUE(win->Editing());
    EXPECT_EQ(win->StringGrid1->currentColumn(), 1);
    QLineEdit* edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "45");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();               // the grid takes the text as its event loop does
    QTest::mouseClick(win->BitBtn2, Qt::LeftButton); // "Zastosuj"
    EXPECT_FALSE(win->Editing());
    EXPECT_EQ(store.Register.Entry(2).Cells[0], "Te2");
    EXPECT_EQ(store.Register.Entry(2).Cells[1], "45");
    EXPECT_EQ(store.Register.Entry(1).Cells[1], "10");

    // A double click on the name still edits the name.
    DoubleClick(CellCentre(0, 0));
    ASSERT_TRUE(win->Editing());
    edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, "Tem");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid takes the text as its event loop does
    QTest::mouseClick(win->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "Tem");
    EXPECT_EQ(store.Register.Entry(1).Cells[1], "10");
    qInstallMessageHandler(previous);
    // Qt never warns of an editor that is not the grid's.
    EXPECT_TRUE(foreignEditors.isEmpty()) << foreignEditors.join('\n').toStdString();
}

} // namespace
