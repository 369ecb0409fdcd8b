// "Widok 3D" on the model window: pressed, the frame's bars are drawn with
// their real sections; released, the model is shown again.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// Pixels of the grey the solid view shades steel faces with (equal channels
// between 90 and 220), which the wire frame never draws.
int ShadedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            n += qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 90 && qRed(c) <= 220;
        }
    return n;
}

TEST(SolidViewWindow, Widok3DShowsTheBarsAsSolidsAndReleasedReturnsToTheModel) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.klt");
    ASSERT_TRUE(test::WritePortalFrame(path, QStringLiteral("Prostokątny 0,2x0,3"), true));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    ASSERT_TRUE(test::WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }));
    TForm2& f2 = *windows.Form2;
    auto* edit = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton29);
    auto* view = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton83);
    ASSERT_TRUE(edit && view);
    const int before = ShadedPixels(windows.View->Area->Bitmap().Image());

    f2.Frame().Bar->SetActivePage(QStringLiteral("Edycja"));
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->isChecked());
    EXPECT_TRUE(view->isChecked()); // the twin follows
    EXPECT_EQ(store.DepthOrderRefresh, 1);
    EXPECT_EQ(store.Settings.MeshView, 1);
    ASSERT_GT(store.Counters.NE, 0);
    // Every element has a place in the painter's order.
    std::vector<int> order;
    for (int k = 1; k <= store.Counters.NE; ++k)
        order.push_back(store.Mesh(k).DrawOrder);
    std::sort(order.begin(), order.end());
    for (int k = 1; k <= store.Counters.NE; ++k)
        EXPECT_EQ(order[size_t(k - 1)], k);
    // The bars' faces are shaded over a band as wide as their section.
    EXPECT_GT(ShadedPixels(windows.View->Area->Bitmap().Image()), before + 200);

    // Released from the page "Widok": the view goes off and the model shows.
    f2.Frame().Bar->SetActivePage(QStringLiteral("Widok"));
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_FALSE(view->isChecked());
    EXPECT_FALSE(edit->isChecked());
    EXPECT_EQ(store.DepthOrderRefresh, 0);
}

} // namespace
