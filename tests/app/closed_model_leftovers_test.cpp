// What a closed model leaves in the windows of the next one: the scheme name
// beside the spin, the section window's line, the quick 2D window's load
// value, the profile window's shape and sizes and the superposition's
// factors all read as at a fresh start; the next model's scheme is named
// alike beside the spin and in the scheme list.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/support2d_window.h"
#include "frame_model.h"
#include "register/ui/section_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/section_window.h"

using namespace kelta;

namespace {

TEST(ClosedModelLeftovers, TheNextModelStartsClean) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    windows.Links.Install(messages);
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.Timer2->stop();
    const QString path = dir.filePath("a.klt");
    ASSERT_TRUE(test::WriteFrame(path));
    f1.AskModelFile = [path] { return path; };
    f1.Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.ModelFileName == path; }));

    // A scheme named on the bar: its name stands beside the spin.
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    QLineEdit* name = f2.SchemeBar().Schemes->lineEdit();
    name->selectAll();
    QTest::keyClicks(name, "Sila P");
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    ASSERT_EQ(f2.Side().SchemeName->text(), "Sila P");
    // The section window's P1, the quick 2D window's load value and the
    // superposition's factor, typed.
    TUnitWykres& section = *windows.UnitWykres;
    section.Edit1->clear();
    QTest::keyClicks(section.Edit1, "2,5");
    QLineEdit* load = windows.Entry->Annot->Support2D->Edit2;
    load->clear();
    QTest::keyClicks(load, "45");
    // The profile window: another shape chosen and a size typed.
    TPrzekroj& profile = *windows.Przekroj;
    const int freshShape = profile.RadioGroup1->checkedId();
    const QString freshSize = profile.Edit[1]->text();
    QTest::mouseClick(profile.RadioGroup1->button(freshShape == 1 ? 2 : 1), Qt::LeftButton);
    ASSERT_NE(profile.RadioGroup1->checkedId(), freshShape);
    profile.Edit[1]->clear();
    QTest::keyClicks(profile.Edit[1], "0,37");
    TOblicz& calc = *windows.Oblicz;
    calc.ValueListEditor1->setRowCount(1);
    calc.ValueListEditor1->setItem(0, 1, new QTableWidgetItem("1,35"));

    // "Zamknij", No to saving, then "Nowy".
    messages.answer = mrNo;
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton61), Qt::LeftButton);
    ASSERT_FALSE(f2.isVisible());
    f1.ShowUnitsForNewModel = [] {};
    f1.New1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible(); }));

    EXPECT_EQ(f2.Side().SchemeName->text(), "");
    EXPECT_EQ(section.Edit1->text(), "0,0");
    EXPECT_FALSE(section.isVisible());
    EXPECT_EQ(load->text(), "10,0");
    EXPECT_EQ(calc.ValueListEditor1->rowCount(), 0);
    EXPECT_EQ(profile.RadioGroup1->checkedId(), freshShape);
    EXPECT_EQ(profile.Edit[1]->text(), freshSize);
    f2.hide();
    f1.hide();
}

// A model with scheme 1 "Stale G", then a new model left with "DODAJ" down,
// then another with scheme 1 "Sila P", each opened from the main window: the
// name beside the spin is the list's, the scheme the spin shows.
TEST(ClosedModelLeftovers, TheSpinsSchemeNameIsTheListsAfterAnotherModel) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    messages.answer = mrNo;
    windows.Links.Install(messages);
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;
    f1.Timer2->stop();
    f1.ShowUnitsForNewModel = [] {};
    const QString a = dir.filePath("a.klt"), b = dir.filePath("b.klt");
    ASSERT_TRUE(test::WriteFrame(a, 0, QStringLiteral("Stale G")));
    ASSERT_TRUE(test::WriteFrame(b, 0, QStringLiteral("Sila P")));
    auto open = [&](const QString& path) {
        f1.AskModelFile = [path] { return path; };
        f1.Open1->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.ModelFileName == path; }));
    };
    open(a);
    EXPECT_EQ(f2.Side().Scheme->value(), 1);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Stale G");
    EXPECT_EQ(f2.Side().SchemeName->text(), "Stale G");
    f1.New1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.Header.N == 0; }));
    ASSERT_TRUE(f2.SchemeBar().Add->isChecked());
    open(b);
    EXPECT_EQ(f2.Side().Scheme->value(), 1);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Sila P");
    EXPECT_EQ(f2.Side().SchemeName->text(), "Sila P");
    EXPECT_FALSE(f2.SchemeBar().Add->isChecked()); // the bar is out of adding
    open(a);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Stale G");
    EXPECT_EQ(f2.Side().SchemeName->text(), "Stale G");
    f2.hide();
    f1.hide();
}

} // namespace
