// The model window's openers reach the dimension bar and the quick 2D
// window in the running program: "Wymiary" (the distance mode) shows the
// bar with its caption, and the ribbon's "+GRAV" state shows on "GRAW".

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "core/modes.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/support2d_window.h"
#include "frame_model.h"
#include "model_view_fixture.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct AnnotationOpeners : test::ModelViewWindow {
    void SetUp() override { Open([](const QString& path) { return test::WriteFrame(path); }, 7); }
};

TEST_F(AnnotationOpeners, DistanceButtonShowsTheBarOnceWithItsCaption) {
    auto* distance = windows->Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton33);
    ASSERT_TRUE(distance);
    EXPECT_FALSE(windows->Entry->DimensionBarVisible());
    QTest::mouseClick(distance, Qt::LeftButton);
    EXPECT_TRUE(windows->Entry->DimensionBarVisible());
    EXPECT_EQ(windows->Entry->Annot->UnitWymiary->windowTitle(), QString::fromUtf8("Odległość"));
    EXPECT_EQ(store.Header.PickFieldIndexLine, 0);
}

// The bar opens clear of the load-scheme toolbar over the drawing area, and
// Escape puts it away with the distance mode; labels made are kept (the bar
// holds them and comes back with them).
TEST_F(AnnotationOpeners, DistanceBarHidesNoToolbarButtonAndEscapeClosesIt) {
    TForm2& f2 = *windows->Form2;
    f2.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f2));
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton33), Qt::LeftButton);
    TUnitWymiary* bar = windows->Entry->Annot->UnitWymiary;
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(f2.SchemeBar().Bar->isVisible());
    const QRect barPlace(bar->mapTo(&f2, QPoint(0, 0)), bar->size());
    for (QWidget* control : f2.SchemeBar().Bar->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        const QRect place(control->mapTo(&f2, QPoint(0, 0)), control->size());
        EXPECT_FALSE(barPlace.intersects(place)) << control->objectName().toStdString();
    }
    const QRect area(windows->View->Area->mapTo(&f2, QPoint(0, 0)), windows->View->Area->size());
    EXPECT_TRUE(area.contains(barPlace));

    QTest::keyClick(windows->View->Area, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_NE(store.MouseMode, PokazOdl);

    store.Annotations.resize(1);
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton33), Qt::LeftButton);
    QTest::keyClick(windows->View->Area, Qt::Key_Escape);
    EXPECT_NE(store.MouseMode, PokazOdl);
    EXPECT_EQ(store.Annotations.size(), 1u);
}

TEST_F(AnnotationOpeners, GravityStateShowsOnTheQuickWindowWithoutRunningItsHandler) {
    QToolButton* graw = windows->Entry->Annot->Support2D->SpeedButton1;
    ASSERT_TRUE(graw);
    bool ran = false;
    QObject::connect(graw, &QToolButton::toggled, [&ran] { ran = true; });
    windows->Entry->SetSupport2DGravity(true);
    EXPECT_TRUE(graw->isChecked());
    windows->Entry->SetSupport2DGravity(false);
    EXPECT_FALSE(graw->isChecked());
    EXPECT_FALSE(ran);
}

} // namespace

namespace {

// A label made in the store, then "Edytuj wpis" chosen on it from the
// context menu: the bar shows its text for editing and the commit writes
// the new text back into that label.
TEST_F(AnnotationOpeners, EditLabelFromTheContextMenuPutsItsTextInTheBar) {
    ViewAnnotation label;
    label.Kind = 5;
    label.Text = QStringLiteral("Belka B1");
    label.Item2 = 2; // labels the second point
    label.ModelView = 1;
    store.Annotations.insert(store.Annotations.begin(), label);
    const int number = -int(store.Counters.NE) - 1;
    windows->Form2->Mouse.ContextItem = number;
    QAction* edit = nullptr;
    for (QAction* a : windows->Form2->findChildren<QAction*>())
        if (a->objectName() == QLatin1String("Edytujwpis1")) edit = a;
    ASSERT_TRUE(edit);
    edit->trigger();
    TUnitWymiary* bar = windows->Entry->Annot->UnitWymiary;
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->Edit1->isVisible());
    EXPECT_EQ(bar->Edit1->text(), QStringLiteral("Belka B1"));
    bar->Edit1->clear();
    QTest::keyClicks(bar->Edit1, QStringLiteral("Belka B2"));
    QTest::mouseClick(bar->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(store.Annotations.front().Text, QStringLiteral("Belka B2"));
}

} // namespace
