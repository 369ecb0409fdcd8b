// The first load scheme of a new model, made as a new user makes it: the
// scheme bar offers "DODAJ" with the name ready and "AKCEPTUJ" makes it;
// the other scheme buttons tell where to start while there is none; and
// "Dodaj podporę/obc/przegub" on an object offers to make scheme 1 at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/scheme_toolbar.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/tool_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct FirstScheme : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;

    void SetUp() override {
        ToolWindow::SlideMs = 0;
        f1.Timer2->stop();
        windows.Links.Install(messages);
        f1.ShowUnitsForNewModel = [] {};
        f1.New1->trigger(); // "Nowy" of the main window's menu
        ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible(); }));
    }
    ~FirstScheme() override {
        f2.hide();
        f1.hide();
    }
    int SchemeEntries() const {
        int n = 0;
        for (int e = 1; e <= store.Register.Count; ++e)
            n += store.Register.Entry(e).Group == 3 && store.Register.Entry(e).Kind == 9;
        return n;
    }
};

TEST_F(FirstScheme, ANewModelOffersTheSchemeButtonsAndAcceptMakesTheFirst) {
    for (QToolButton* b :
         {f2.SchemeBar().Add, f2.SchemeBar().Edit, f2.SchemeBar().Delete, f2.SchemeBar().Gravity})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(f2.SchemeBar().Accept->isEnabled());
    EXPECT_TRUE(f2.Frame().Bar->isEnabled()); // the model can be built meanwhile

    // EDIT, USUŃ and +GRAV with no scheme: each says where to start, and
    // nothing enters the register.
    for (QToolButton* b : {f2.SchemeBar().Edit, f2.SchemeBar().Delete, f2.SchemeBar().Gravity}) {
        messages.texts.clear();
        if (!b->isEnabled()) continue; // +GRAV waits for a permanent scheme
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(messages.texts.size(), 1) << b->objectName().toStdString();
        EXPECT_TRUE(messages.texts[0].contains("DODAJ")) << messages.texts[0].toStdString();
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(store.Register.Count, 0);
    }
    EXPECT_TRUE(f2.Frame().Bar->isEnabled());

    // The name typed over the ready one, then "AKCEPTUJ".
    QLineEdit* edit = f2.SchemeBar().Schemes->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "Ciezar");
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    ASSERT_EQ(SchemeEntries(), 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "Ciezar");
    EXPECT_EQ(store.Register.Entry(1).Cells[1], "1");
    EXPECT_EQ(store.Header.SchemeCount, 1);
    EXPECT_EQ(f2.Side().Scheme->value(), 1);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Ciezar");
    EXPECT_FALSE(f2.SchemeBar().Add->isChecked());
    EXPECT_FALSE(f2.SchemeBar().Accept->isEnabled());

    // The next one: a click on "DODAJ" locks the bar for the name.
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    EXPECT_TRUE(f2.SchemeBar().Add->isChecked());
    EXPECT_FALSE(f2.Frame().Bar->isEnabled());
    edit->selectAll();
    QTest::keyClicks(edit, "Wiatr");
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 2);
    EXPECT_EQ(f2.Side().Scheme->value(), 2);
    EXPECT_TRUE(f2.Frame().Bar->isEnabled());
}

TEST_F(FirstScheme, DodajPressedOnANewModelStartsTypingTheName) {
    ASSERT_TRUE(f2.SchemeBar().Add->isChecked());
    QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
    EXPECT_TRUE(f2.SchemeBar().Add->isChecked());
    EXPECT_FALSE(f2.Frame().Bar->isEnabled());
    QLineEdit* edit = f2.SchemeBar().Schemes->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "Stale G");
    QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
    EXPECT_EQ(SchemeEntries(), 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "Stale G");
    EXPECT_EQ(f2.Side().SchemeName->text(), "Stale G");
}

TEST_F(FirstScheme, AddSupportOnAPointOffersSchemeOne) {
    // A point typed in the point window.
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    for (QLineEdit* e : {points.Edit[0], points.Edit[1]}) {
        e->clear();
        QTest::keyClicks(e, "1");
    }
    QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 1);
    points.hide();

    DrawingArea* area = windows.View->Area;
    QPoint at;
    windows.View->View.XYZ(store.Obj(1).Point, at);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    };
    auto chooseAddSupport = [&] {
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(test::WaitFor([&] { return (menu = test::OpenMenu()) != nullptr; }));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(f2.ContextAction("Dodaj3")).center());
    };
    TSupport2D* quick = windows.Entry->Annot->Support2D;

    // No: nothing is made and the window stays closed, but the user was told.
    messages.answer = mrNo;
    chooseAddSupport();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("DODAJ"));
    EXPECT_EQ(SchemeEntries(), 0);
    EXPECT_FALSE(quick->isVisible());

    // Yes: scheme 1 exists, the bar shows it, and the window opens.
    messages.answer = mrYes;
    chooseAddSupport();
    EXPECT_EQ(SchemeEntries(), 1);
    EXPECT_EQ(store.Header.SchemeCount, 1);
    EXPECT_EQ(f2.SchemeBar().Schemes->currentText(), "Schemat 1");
    EXPECT_EQ(f2.Side().Scheme->value(), 1);
    EXPECT_FALSE(f2.SchemeBar().Add->isChecked());
    EXPECT_TRUE(test::WaitFor([&] { return quick->isVisible(); }));
    quick->hide();
}

} // namespace
