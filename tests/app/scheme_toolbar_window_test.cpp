// The load-scheme toolbar over the drawing area, used with the mouse and the
// keyboard: adding, refusing blank names, the category taken only while typing,
// gravity, deleting, folding, and the ribbon's spin edits reaching their
// dialog fields.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/scheme_toolbar.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "model_window_fixture.h"

using namespace kelta;

namespace {

struct SchemeToolbar : test::ModelWindowTest {
    void SetUp() override { OpenModel(); }
    // "DODAJ" or "EDIT", a typed name and a category, then "AKCEPTUJ".
    void TypeScheme(QToolButton* button, const QString& name, int category) {
        QTest::mouseClick(button, Qt::LeftButton);
        QLineEdit* edit = f2.SchemeBar().Schemes->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        f2.SchemeBar().Categories->setCurrentIndex(category);
        QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    }
    bool AtRest() const {
        return !f2.SchemeBar().Accept->isEnabled() && f2.Frame().Bar->isEnabled() &&
               f2.Side().Panel->isEnabled() && !f2.SchemeBar().Add->isChecked() &&
               !f2.SchemeBar().Edit->isChecked() && f2.SchemeBar().Delete->isVisible();
    }
    int SchemeEntries() const {
        int n = 0;
        for (int e = 1; e <= store.Register.Count; ++e)
            n += store.Register.Entry(e).Group == 3 && store.Register.Entry(e).Kind == 9;
        return n;
    }
};

TEST_F(SchemeToolbar, AddEditAndRefuseBlankNames) {
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    EXPECT_FALSE(f2.Frame().Bar->isEnabled()); // locked while the name is typed
    EXPECT_FALSE(f2.SchemeBar().Delete->isVisible());
    EXPECT_TRUE(f2.SchemeBar().Accept->isEnabled());
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton); // the prompt itself is a name
    f2.Side().Scheme->setValue(0);

    for (const char* blank : {"", " ", "  "}) {
        const int before = store.Register.Count;
        TypeScheme(f2.SchemeBar().Add, QString::fromLatin1(blank), 0);
        EXPECT_EQ(store.Register.Count, before) << '"' << blank << '"';
        EXPECT_TRUE(AtRest());
    }

    TypeScheme(f2.SchemeBar().Add, "Ciezar", 1);
    TypeScheme(f2.SchemeBar().Add, "Wiatr", 2);
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(SchemeEntries(), 3);
    EXPECT_EQ(f2.Side().Scheme->value(), 3);
    EXPECT_EQ(f2.Side().Scheme->maximum(), 3);
    EXPECT_EQ(f2.Side().SchemeCount->text(), "3");
    EXPECT_EQ(f2.SchemeBar().Schemes->itemText(3), "Wiatr");

    // Outside typing the category list takes no key: it keeps the scheme's own.
    f2.SchemeBar().Categories->setFocus();
    QTest::keyClick(f2.SchemeBar().Categories, Qt::Key_Up);
    EXPECT_EQ(f2.SchemeBar().Categories->currentIndex(), 2);

    // A key in the scheme list chooses the scheme outside typing ...
    f2.SchemeBar().Schemes->setFocus();
    QTest::keyClick(f2.SchemeBar().Schemes, Qt::Key_Up);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentIndex(), 2);
    QTRY_COMPARE(f2.Side().Scheme->value(), 2);
    // ... while a name is typed Enter neither adds the text as an item nor
    // chooses a scheme.
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    QLineEdit* edit = f2.SchemeBar().Schemes->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "Snieg");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f2.SchemeBar().Schemes->count(), 4);
    EXPECT_EQ(f2.Side().Scheme->value(), 2);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Snieg");
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 4);
    EXPECT_EQ(f2.SchemeBar().Schemes->itemText(4), "Snieg");

    f2.Side().Scheme->setValue(2);
    TypeScheme(f2.SchemeBar().Edit, QStringLiteral("Ciezar wlasny"), 1);
    EXPECT_EQ(store.Register.Entry(2).Cells[0], QStringLiteral("Ciezar wlasny"));
    EXPECT_EQ(f2.SchemeBar().Schemes->itemText(2), QStringLiteral("Ciezar wlasny"));
    EXPECT_EQ(SchemeEntries(), 4);
    EXPECT_TRUE(AtRest());
}

// The "Typ" list takes a choice only where the choice is kept: at rest it
// takes neither a click nor a key (and the scheme keeps its category); after
// "EDIT" a category chosen by the keys, and after "DODAJ" one chosen from
// the dropped list with the mouse, is the scheme's once "AKCEPTUJ" is
// pressed.
TEST_F(SchemeToolbar, TheTypeListTakesAChoiceOnlyWhereItIsKept) {
    f2.Side().Scheme->setValue(0);
    TypeScheme(f2.SchemeBar().Add, "Ciezar", 1);
    TypeScheme(f2.SchemeBar().Add, "Wiatr", 2);
    ASSERT_EQ(f2.Side().Scheme->value(), 2);
    QComboBox* types = f2.SchemeBar().Categories;
    f2.activateWindow();

    // At rest.
    EXPECT_FALSE(types->isEnabled());
    QTest::mouseClick(types, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(types->view()->isVisible());
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentIndex(), 2);
    EXPECT_EQ(store.Settings.SchemeCategory[2], 2);

    // "EDIT", the category by the keys.
    QTest::mouseClick(f2.SchemeBar().Edit, Qt::LeftButton);
    ASSERT_TRUE(types->isEnabled());
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), 3);
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    EXPECT_EQ(store.Settings.SchemeCategory[2], 3);
    EXPECT_EQ(store.Register.Entry(2).Cells[2], types->itemText(3));
    EXPECT_EQ(types->currentIndex(), 3);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(types->isEnabled());

    // "DODAJ", the category from the dropped list.
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    QLineEdit* edit = f2.SchemeBar().Schemes->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "Temperatura");
    ASSERT_TRUE(types->isEnabled());
    QTest::mouseClick(types, Qt::LeftButton);
    QAbstractItemView* list = types->view();
    QTRY_VERIFY(list->isVisible());
    // A release as quick as a double click after the list opened is the
    // opening click's own: a user's pick comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(5, 0)).center());
    ASSERT_EQ(types->currentIndex(), 5);
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    ASSERT_EQ(SchemeEntries(), 3);
    EXPECT_EQ(store.Settings.SchemeCategory[3], 5);
    EXPECT_FALSE(types->isEnabled());
}

TEST_F(SchemeToolbar, GravityDeletionAndFolding) {
    f2.Side().Scheme->setValue(0);
    TypeScheme(f2.SchemeBar().Add, "Ciezar", 1); // "Stałe"
    TypeScheme(f2.SchemeBar().Add, "Wiatr", 2);
    f2.Side().Scheme->setValue(1);
    // The quick 2D window's "GRAW" follows "+GRAV".
    struct Support2DGravity : QuietEntryWindows {
        std::vector<bool> states;
        void SetSupport2DGravity(bool down) override { states.push_back(down); }
    } entry;
    const Neighbours before = windows.Links;
    windows.Links.Install(entry);
    QTest::mouseClick(f2.SchemeBar().Gravity, Qt::LeftButton);
    EXPECT_TRUE(f2.SchemeBar().Gravity->isChecked());
    EXPECT_TRUE(SchemeHasGravity(store, 1));
    EXPECT_TRUE(store.Obj(1).Registers.Contains(store.Register.Count - 1));
    QTest::mouseClick(f2.SchemeBar().Gravity, Qt::LeftButton);
    EXPECT_FALSE(SchemeHasGravity(store, 1));
    windows.Links = before;
    EXPECT_EQ(entry.states, (std::vector<bool>{true, false}));

    // "USUŃ" asks first; No keeps the scheme.
    messages.answer = mrNo;
    QTest::mouseClick(f2.SchemeBar().Delete, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 2);
    messages.answer = mrOk;
    QTest::mouseClick(f2.SchemeBar().Delete, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "Wiatr");
    EXPECT_EQ(store.Register.Entry(1).Cells[1], "1"); // renumbered
    EXPECT_EQ(f2.Side().Scheme->value(), 1);
    EXPECT_FALSE(f2.SchemeBar().Delete->isChecked());

    // The last one gone: nothing is left to choose.
    QTest::mouseClick(f2.SchemeBar().Delete, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 0);
    EXPECT_EQ(f2.Side().SchemeCount->text(), "0");
    EXPECT_EQ(f2.Side().Scheme->maximum(), 0);

    f2.SchemeBar().Bar->resize(f2.SchemeBar().Bar->width(), 25);
    for (int expected : {40, 24, 40}) {
        QTest::mouseClick(f2.SchemeBar().Fold, Qt::LeftButton);
        EXPECT_EQ(f2.SchemeBar().Bar->height(), expected);
    }
}

TEST_F(SchemeToolbar, RibbonSpinEditsReachTheirDialogFields) {
    const auto mirrors = TForm2::MirroredSpinEdits();
    for (size_t k = 0; k < mirrors.size(); ++k) {
        const auto& [box, field] = mirrors[k];
        QSpinBox* spin = f2.AnalysisParameters().MirroredSpins.at(k); // in the table's order
        ASSERT_TRUE(spin) << box;
        const QString target = QString::fromLatin1(field);
        QWidget* dialog = target.startsWith("TPagesDlg.") ? static_cast<QWidget*>(windows.PagesDlg.get())
                                                          : static_cast<QWidget*>(windows.Form19.get());
        auto* into = dialog->findChild<QSpinBox*>(target.section('.', 1));
        ASSERT_TRUE(into) << field;
        const int value = std::clamp(into->value() == 3 ? 4 : 3, into->minimum(), into->maximum());
        spin->setValue(value);
        EXPECT_EQ(into->value(), value) << box << " -> " << field;
    }
}

// Each ribbon box opens with its field's value and range ("Precyzja liczb"
// the options' precision, "Ile częstości" 1, "Ogr. liczby iteracji" 20),
// and a value typed into the dialog shows in the ribbon.
TEST_F(SchemeToolbar, RibbonSpinEditsShowTheirFieldsAndFollowThem) {
    auto* precision = f2.RibbonControl<QSpinBox>(Ribbon::SpinEdit5);
    ASSERT_TRUE(precision);
    EXPECT_EQ(precision->value(), store.Options.DigitsPrecision);
    EXPECT_EQ(f2.RibbonControl<QSpinBox>(Ribbon::SpinEdit13)->value(), 1);
    EXPECT_EQ(f2.RibbonControl<QSpinBox>(Ribbon::SpinEdit2)->value(), 20);
    const auto mirrors = TForm2::MirroredSpinEdits();
    for (size_t k = 0; k < mirrors.size(); ++k) {
        const auto& [box, field] = mirrors[k];
        QSpinBox* spin = f2.AnalysisParameters().MirroredSpins.at(k); // in the table's order
        const QString target = QString::fromLatin1(field);
        QWidget* dialog = target.startsWith("TPagesDlg.") ? static_cast<QWidget*>(windows.PagesDlg.get())
                                                          : static_cast<QWidget*>(windows.Form19.get());
        auto* from = dialog->findChild<QSpinBox*>(target.section('.', 1));
        ASSERT_TRUE(spin && from) << box;
        EXPECT_EQ(spin->minimum(), from->minimum()) << box;
        EXPECT_EQ(spin->maximum(), from->maximum()) << box;
        EXPECT_EQ(spin->value(), from->value()) << box;
        const int typed = from->value() == from->minimum() ? from->minimum() + 1 : from->minimum();
        from->selectAll();
        QTest::keyClicks(from, QString::number(typed));
        QTest::keyClick(from, Qt::Key_Enter);
        ASSERT_EQ(from->value(), typed) << field;
        EXPECT_EQ(spin->value(), typed) << box << " <- " << field;
    }
    // The precision typed in the ribbon is the options' precision.
    precision->selectAll();
    QTest::keyClicks(precision, "5");
    EXPECT_EQ(store.Options.DigitsPrecision, 5);
}

} // namespace
