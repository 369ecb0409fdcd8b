#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "model_fixture.h"
#include "view/selection.h"
#include "view/ui/drawing_area.h"
#include "view/ui/view_pane.h"

using namespace kelta;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace

TEST(DrawingArea, InvertedFigureDrawnTwiceRestoresTheImage) {
    App();
    DrawingArea area;
    area.resize(120, 90);
    area.ResizeBitmap();
    OffscreenBitmap& bm = area.Bitmap();
    for (int y = 0; y < bm.Height(); ++y)
        for (int x = 0; x < bm.Width(); ++x)
            bm.SetPixel(x, y, qRgb(x * 2, y * 2, (x ^ y) & 0xFF));
    area.PresentBitmap();
    const QImage before = area.ScreenImage().copy();
    auto figure = [](QPainter& p) {
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        const QPoint poly[] = {{10, 10}, {100, 20}, {60, 80}, {10, 10}};
        p.drawPolyline(poly, 4);
    };
    area.DrawInverted(figure);
    EXPECT_NE(area.ScreenImage(), before);
    area.DrawInverted(figure);
    ASSERT_EQ(area.ScreenImage().sizeInBytes(), before.sizeInBytes());
    EXPECT_EQ(0, memcmp(area.ScreenImage().constBits(), before.constBits(), before.sizeInBytes()));
}

// A figure inverted within its bounding rectangle changes exactly the
// pixels the whole-area layer changes, and a new picture counts.
TEST(DrawingArea, BoundedInversionMatchesTheWholeArea) {
    App();
    DrawingArea whole, bounded;
    for (DrawingArea* a : {&whole, &bounded}) {
        a->resize(160, 120);
        a->ResizeBitmap();
        OffscreenBitmap& bm = a->Bitmap();
        for (int y = 0; y < bm.Height(); ++y)
            for (int x = 0; x < bm.Width(); ++x)
                bm.SetPixel(x, y, qRgb(x, y * 2, (x * y) & 0xFF));
    }
    const quint64 serial = whole.PictureSerial();
    whole.PresentBitmap();
    bounded.PresentBitmap();
    EXPECT_EQ(whole.PictureSerial(), serial + 1);
    std::vector<OverlayFigure> figures(3);
    figures[0].Shape = OverlayFigure::Ellipse;
    figures[0].Points = {{36, 20}, {45, 29}};
    figures[0].Pen = qRgb(255, 0, 0);
    figures[0].Width = 2;
    figures[1].Shape = OverlayFigure::Polygon;
    figures[1].Points = {{50, 50}, {150, 60}, {100, 118}};
    figures[1].Pen = qRgb(255, 0, 0);
    figures[1].Width = 3;
    figures[1].Filled = true;
    figures[1].Brush = qRgb(231, 3, 0);
    figures[2].Points = {{0, 0}, {159, 119}};
    figures[2].Pen = qRgb(128, 0, 0);
    figures[2].Width = 1;
    for (const OverlayFigure& f : figures) {
        const std::vector<OverlayFigure> one{f};
        whole.DrawInverted([&](QPainter& p) { PaintOverlay(p, one); });
        bounded.DrawInverted([&](QPainter& p) { PaintOverlay(p, one); }, FiguresBounds(one));
        EXPECT_EQ(whole.ScreenImage(), bounded.ScreenImage()) << int(f.Shape);
    }
    // A rectangle beyond the area is clipped to it.
    bounded.DrawInverted([&](QPainter& p) { p.fillRect(-10, -10, 30, 30, Qt::black); }, QRect(-10, -10, 30, 30));
    whole.DrawInverted([&](QPainter& p) { p.fillRect(-10, -10, 30, 30, Qt::black); });
    EXPECT_EQ(whole.ScreenImage(), bounded.ScreenImage());
}

TEST(ViewPane, RepaintCopiesTheBitmapAndDrawsOverlaysOnTheScreenOnly) {
    App();
    ModelStore store;
    Neighbours neighbours = Neighbours::Defaults();
    DrawingArea area;
    area.resize(80, 60);
    RepaintGate gate;
    ViewPane pane(store, neighbours, &area, gate);
    EXPECT_EQ(pane.View.Width(), 80);
    pane.ScreenOverlays = [](QPainter& p) { p.fillRect(0, 0, 5, 5, QColor(0, 0, 255)); };
    area.Bitmap().SetPixel(40, 30, qRgb(1, 2, 3));
    ASSERT_EQ(pane.Gate.Tag, -1);
    EXPECT_EQ(pane.SpeedButton24OK(), RepaintScene::Model);
    EXPECT_EQ(pane.Gate.Tag, 0);
    EXPECT_EQ(area.ScreenImage().pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(area.Bitmap().Pixel(2, 2), qRgb(255, 255, 255));        // overlays stay off the bitmap
    EXPECT_EQ(area.ScreenImage().pixel(40, 30), qRgb(255, 255, 255)); // cleared before the scene

    // While suspended the screen keeps its old picture.
    {
        RepaintSuspension hold(pane.Gate);
        area.Bitmap().SetPixel(10, 10, qRgb(9, 9, 9));
        EXPECT_EQ(pane.SpeedButton24OK(), RepaintScene::None);
        EXPECT_EQ(area.ScreenImage().pixel(10, 10), qRgb(255, 255, 255));
    }
    EXPECT_EQ(pane.Gate.Tag, 0);

    // The options' "Ślad" keeps what the bitmap holds.
    store.Options.Trace = true;
    pane.SpeedButton24OK();
    EXPECT_EQ(area.ScreenImage().pixel(10, 10), qRgb(9, 9, 9));
}

// The turns take their step from the options, and "Perspektywa" its preset
// from the units' 2D switch.
TEST(ViewPane, TurnsFollowTheOptionsAndThePresetTheUnits) {
    App();
    ModelStore store;
    Neighbours neighbours = Neighbours::Defaults();
    DrawingArea area;
    area.resize(80, 60);
    RepaintGate gate;
    ViewPane pane(store, neighbours, &area, gate);
    // A line whose drawn centre is out of date gets it back with the turn.
    const int a = test::AddPoint(store, {0, 0, 0}), b = test::AddPoint(store, {4, 2, 0});
    const int line = test::AddLine(store, {a, b});
    store.Obj(line).Point = {9, 9, 9};
    store.Settings.ModelView = 1;
    store.Options.RotationStep = 40;
    pane.Commands.RotPlusXRysujBudynek();
    EXPECT_NEAR(store.Header.ViewAngles[0], 40, 1e-3);
    EXPECT_NEAR(store.Obj(line).Point.X, 2, 1e-5);
    EXPECT_NEAR(store.Obj(line).Point.Y, 1, 1e-5);

    store.Units.Model3D = 0;
    pane.Commands.SpeedButton54Click();
    EXPECT_NEAR(store.Header.ViewAngles[0], 15, 1e-3);
    EXPECT_NEAR(store.Header.ViewAngles[1], 30, 1e-3);
    store.Units.Model3D = 1;
    pane.Commands.SpeedButton54Click();
    EXPECT_NEAR(store.Header.ViewAngles[0], -75, 1e-3);
    EXPECT_NEAR(store.Header.ViewAngles[2], 15, 1e-3);
}
