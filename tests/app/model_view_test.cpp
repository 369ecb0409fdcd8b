#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "app_fixture.h"
#include "core/batch_import.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

int CountColour(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

TEST(ModelView, OpenedModelIsDrawnFittedInTheModelWindow) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.klt");
    ASSERT_TRUE(test::WritePortalFrame(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    ASSERT_TRUE(test::WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }));
    // Fitted to the drawing area.
    EXPECT_GT(store.Header.Scale, 0);
    EXPECT_EQ(store.Header.Scale, store.Header.FittedScale);
    const QImage picture = windows.View->ScreenPicture();
    EXPECT_EQ(picture.size(), windows.Form2->DrawingArea()->size());
    EXPECT_GT(CountColour(picture, store.Appearance.Colours[ColourSlot::Points]), 4 * 8);
    EXPECT_GT(CountColour(picture, store.Appearance.Colours[ColourSlot::Lines]), 100);
    // The beam from (0, 3) to (4, 3) passes a quarter of the way along; the
    // frame is open at the bottom.
    QPoint beam, open;
    ASSERT_TRUE(windows.View->View.XYZ({1, 3, 0}, beam));
    ASSERT_TRUE(windows.View->View.XYZ({2, 0, 0}, open));
    EXPECT_EQ(picture.pixel(beam), store.Appearance.Colours[ColourSlot::Lines]);
    EXPECT_EQ(picture.pixel(open), store.Appearance.Colours[ColourSlot::Background]);
    windows.Form2->hide();
    windows.Form1->hide();
}

// "Gen. MES" shows the mesh, and every later repaint keeps showing it with
// the node numbers of "Węzły" when that is ticked.
TEST(ModelView, GeneratedMeshIsDrawnWithItsNumbers) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.klt");
    ASSERT_TRUE(test::WritePortalFrame(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    test::FakeMessages messages;
    windows.Links.Install(messages);
    struct Log : QuietAnalysis {
        QStringList lines;
        void MonitorAppend(const QString& l) override { lines << l; }
    } log;
    windows.Links.Install(log);
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible() && store.Header.N == 7; }));
    TForm2& f2 = *windows.Form2;
    f2.ModelCommands().Mesh->click();
    ASSERT_TRUE(test::WaitFor([&] { return store.Settings.MeshView == 1; }));
    ASSERT_TRUE(log.lines.contains(QStringLiteral("Generacja siatki OK.")))
        << log.lines.join('\n').toStdString();
    ASSERT_GT(store.Counters.NE, 3);
    windows.Links.Get<ModelViewControls>().Repaint();
    const QRgb mesh = store.Appearance.Colours[ColourSlot::Mesh];
    const QImage picture = windows.View->ScreenPicture();
    EXPECT_GT(CountColour(picture, mesh), 100);
    // The beam's mesh passes a quarter of the way along it.
    QPoint beam;
    ASSERT_TRUE(windows.View->View.XYZ({1, 3, 0}, beam));
    EXPECT_EQ(picture.pixel(beam), mesh);
    // "Węzły" writes the node numbers on the mesh, and so does the repaint.
    f2.Numbering().MeshNodes->setChecked(true);
    const QImage numbered = windows.View->ScreenPicture();
    EXPECT_NE(numbered, picture);
    windows.Links.Get<ModelViewControls>().Repaint();
    EXPECT_EQ(windows.View->ScreenPicture(), numbered);
    f2.Numbering().MeshNodes->setChecked(false);
    EXPECT_EQ(windows.View->ScreenPicture(), picture);
    windows.Form2->hide();
    windows.Form1->hide();
}

// "Orientacja" marks each line of the model at its centre: the portal's
// left column runs upwards (red), its beam left to right (red) and its right
// column downwards (blue, reversed).
TEST(ModelView, OrientationMarksOnTheModel) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.klt");
    ASSERT_TRUE(test::WritePortalFrame(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible() && store.Header.N == 7; }));
    auto* box = windows.Form2->RibbonControl<QCheckBox>(Ribbon::CheckBox12);
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
    const QImage picture = windows.View->ScreenPicture();
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    for (auto [at, colour] : {std::pair{TPoint3D{0, 1.5f, 0}, red}, std::pair{TPoint3D{2, 3, 0}, red},
                              std::pair{TPoint3D{4, 1.5f, 0}, blue}}) {
        QPoint c;
        ASSERT_TRUE(windows.View->View.XYZ(at, c));
        EXPECT_EQ(picture.pixel(c + QPoint(3, 3)), colour) << at.X << "," << at.Y;
        EXPECT_EQ(picture.pixel(c - QPoint(3, 3)), colour);
    }
    // The view turned half round: every mark changes colour.
    windows.View->View.MatrixRotateWokolOsi(false, false, true, 180);
    windows.Links.Get<ModelViewControls>().Repaint();
    const QImage turned = windows.View->ScreenPicture();
    QPoint c;
    ASSERT_TRUE(windows.View->View.XYZ({4, 1.5f, 0}, c));
    EXPECT_EQ(turned.pixel(c), red);
    windows.Form2->hide();
    windows.Form1->hide();
}

// The sample batch file through the real converter: its lines and its slab's
// sides are drawn like those of a model made in the entry windows.
TEST(ModelView, ImportedBatchModelIsDrawnWithItsLines) {
    ASSERT_TRUE(QFile::exists(ConverterPath(KELTA_BINARY_DIR)))
        << "converter not built: the tests that run it depend on it";
    test::App();
    QTemporaryDir dir;
    const QString batch = dir.filePath("frame.dan");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
    ModelStore store;
    ApplicationWindows windows(store, {});
    windows.Form1->Timer2->stop();
    windows.Form2->ShowModelWindow();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));

    BatchImportOptions options;
    options.ProgramFolder = KELTA_BINARY_DIR;
    const QSize area = windows.Form2->DrawingAreaSize();
    options.DrawingDiagonal = std::hypot(double(area.width()), double(area.height()));
    auto runner = MakeProgramRunner();
    const BatchImportResult r = ImportBatchFile(store, batch, options, *runner);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    // Turned about X so that the columns stand beside the slab.
    windows.View->View.MatrixRotateWokolOsi(true, false, false, 60);
    windows.Links.Get<ModelViewControls>().Repaint();

    const QRgb lines = store.Appearance.Colours[ColourSlot::Lines];
    const QRgb sides = store.Appearance.Colours[ColourSlot::Surfaces];
    ASSERT_TRUE(test::WaitFor([&] { return CountColour(windows.View->ScreenPicture(), lines) > 100; }));
    const QImage picture = windows.View->ScreenPicture();
    EXPECT_GT(CountColour(picture, sides), 100);
    // The left column runs from (0, 0, 0) up to (0, 0, 3.5).
    QPoint column;
    ASSERT_TRUE(windows.View->View.XYZ({0, 0, 0.8f}, column));
    EXPECT_EQ(picture.pixel(column), lines);
    windows.Form2->hide();
    windows.Form1->hide();
}

} // namespace

// The ribbon group "Widok" drives the view commands from both pages.
TEST(ModelView, ViewButtonsOfBothPagesTurnZoomAndReset) {
    test::App();
    ModelStore store;
    ApplicationWindows windows(store, {});
    windows.Form1->Timer2->stop();
    TForm2& f2 = *windows.Form2;
    auto click = [&](RibbonName name) {
        auto* b = f2.RibbonControl<QToolButton>(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    store.Header.Scale = store.Header.FittedScale = 10;
    click(Ribbon::SpeedButton53); // zoom in, model page
    click(Ribbon::SpeedButton80); // zoom in, results page
    EXPECT_NEAR(store.Header.Scale, 12.1, 1e-4);
    click(Ribbon::SpeedButton79); // zoom out
    EXPECT_NEAR(store.Header.Scale, 11, 1e-4);

    store.Units.Model3D = 1;
    click(Ribbon::SpeedButton54); // "Perspektywa"
    EXPECT_NEAR(store.Header.ViewAngles[0], -75, 1e-3);
    click(Ribbon::SpeedButton76); // +X
    EXPECT_NEAR(store.Header.ViewAngles[0], -60, 1e-3);
    click(Ribbon::SpeedButton95); // +Z, results page
    EXPECT_NEAR(store.Header.ViewAngles[2], 30, 1e-3);
    click(Ribbon::SpeedButton88); // "   Home", results page
    for (float angle : store.Header.ViewAngles)
        EXPECT_EQ(angle, 0);
    EXPECT_EQ(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton64)->toolTip(),
              QStringLiteral("Pokaż model w widoku początkowym"));
}
