// "Widok 3D" on the model window: pressed, the frame's bars are drawn with
// their real sections; released, the model is shown again.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// A portal frame of three beam lines with a 0,2 x 0,3 rectangular section.
bool WriteFrame(const QString& path) {
    ModelStore s;
    const int steel = ++s.Register.Count;
    s.Register.Entry(steel).Group = 1;
    s.Register.Entry(steel).Kind = 1;
    s.Register.Entry(steel).Cells = {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012"};
    const int section = ++s.Register.Count;
    s.Register.Entry(section).Group = 2;
    s.Register.Entry(section).Kind = 2;
    s.Register.Entry(section).Cells = {"P", "0,06", "0", "0", "0,0001", "0,0001", "0,0001"};
    s.Register.Entry(section).Cells[9] = QStringLiteral("Prostokątny 0,2x0,3");
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{0, 3, 0}, TPoint3D{4, 3, 0}, TPoint3D{4, 0, 0}}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = p;
        s.Obj(n).Groups = SetofByte{0};
    }
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4}}) {
        const int n = s.AddObject(KindLine);
        ModelObject& o = s.Obj(n);
        o.Ref(1, 1) = a;
        o.Ref(1, 2) = b;
        o.Len(1) = 2;
        o.Ref(2, 1) = n;
        o.Len(2) = 1;
        o.Groups = SetofByte{0};
        o.Point = (s.Obj(a).Point + s.Obj(b).Point) * 0.5;
        o.ElementType = 2; // BEAM-3D
        o.Registers.Include(steel - 1);
        o.Registers.Include(section - 1);
        o.Material = uint8_t(steel); // drawn in steel's grey
        o.Divisions = 4;
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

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
    ASSERT_TRUE(WriteFrame(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    ASSERT_TRUE(test::WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }));
    TForm2& f2 = *windows.Form2;
    auto* edit = f2.RibbonControl<QToolButton>("SpeedButton29");
    auto* view = f2.RibbonControl<QToolButton>("SpeedButton83");
    ASSERT_TRUE(edit && view);
    const int before = ShadedPixels(windows.View->Area->Bitmap().Image());

    f2.Ribbon->SetActivePage(QStringLiteral("Edycja"));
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
    f2.Ribbon->SetActivePage(QStringLiteral("Widok"));
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_FALSE(view->isChecked());
    EXPECT_FALSE(edit->isChecked());
    EXPECT_EQ(store.DepthOrderRefresh, 0);
}

} // namespace
