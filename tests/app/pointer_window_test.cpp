// The pointer on the offscreen model window: mouse events sent to the
// drawing area as a user makes them, the store, the side panel and the
// picture checked afterwards.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cstring>

#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"
#include "frame_model.h"
#include "model_view_fixture.h"
#include "side_panel_lines.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

bool SameBytes(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

struct PointerWindow : test::ModelViewWindow {
    void SetUp() override { Open([](const QString& path) { return test::WriteFrame(path); }, 7); }
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Send(QEvent::MouseMove, at, Qt::NoButton, held, keys);
    }
    // A press, moves with the button held, and the release.
    void Drag(QPoint a, QPoint b, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Move(a, Qt::NoButton, keys);
        Send(QEvent::MouseButtonPress, a, button, button, keys);
        for (int k = 1; k <= 5; ++k)
            Move(a + (b - a) * k / 5, button, keys);
        Send(QEvent::MouseButtonRelease, b, button, Qt::NoButton, keys);
    }
    QString Panel(int n) const {
        QLabel* l = test::SidePanelLine(windows->Form2->Side(), n);
        return l ? l->text() : QStringLiteral("<missing>");
    }
};

TEST_F(PointerWindow, HoverReadsOutAndLeavesNoTrace) {
    for (int n : {1, 2, 3, 7, 8, 9, 14, 20, 25, 30, 18})
        EXPECT_NE(Panel(n), "<missing>") << n;
    const QImage before = area->ScreenImage().copy();
    // Over a line: its kind, number and centre, its highlight and preview.
    Move(Pixel({2, 3, 0}));
    EXPECT_EQ(Panel(7), "Linia");
    EXPECT_EQ(Panel(8), "6");
    EXPECT_EQ(Panel(1), " X=2,000");
    EXPECT_FALSE(SameBytes(area->ScreenImage(), before));
    const QImage& preview = windows->Form2->Side().ElementPreview->Picture();
    const QRgb background = store.Appearance.Colours[ColourSlot::Background];
    int ink = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = preview.width() / 2 + 2; x < preview.width(); ++x)
            ink += preview.pixel(x, y) != background;
    EXPECT_GT(ink, 20); // the line and its "2" to the right of the box centre
    // Along the frame's points and lines, then away: the picture is as it was.
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{0, 1.5f, 0}, TPoint3D{0, 3, 0}, TPoint3D{4, 3, 0},
                       TPoint3D{4, 1.5f, 0}})
        Move(Pixel(p));
    EXPECT_EQ(Panel(7), "Linia");
    Move({3, 3});
    EXPECT_TRUE(SameBytes(area->ScreenImage(), before));
    EXPECT_EQ(Panel(7), "");
    EXPECT_EQ(windows->Form1->WheelTarget, 1);
    // Over the side panel the wheel acts on the panel's controls.
    QWidget* panel = windows->Form2->Side().Panel;
    QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &over);
    EXPECT_EQ(windows->Form1->WheelTarget, 2);
}

TEST_F(PointerWindow, ZoomBoxPanAndSelect) {
    TForm1& f1 = *windows->Form1;
    const QSize size = area->size();
    // A box of 10 x 10 pixels only repaints; 25 x 25 zooms to it.
    f1.UstawTryb(Zoom);
    const float scale = store.Header.Scale;
    Drag({100, 100}, {110, 110});
    EXPECT_EQ(store.Header.Scale, scale);
    const int panX = store.Header.PanX, panY = store.Header.PanY;
    Drag({100, 100}, {125, 125});
    const float s = std::max(25.0f / size.width(), 25.0f / size.height());
    EXPECT_FLOAT_EQ(store.Header.Scale, scale / s);
    EXPECT_EQ(store.Header.PanX, std::lround((panX + size.width() / 2 - 112) / s));
    EXPECT_EQ(store.Header.PanY, std::lround((panY + size.height() / 2 - 112) / s));
    // Move mode: the pan follows the drag.
    windows->Form2->FitAndRepaint();
    f1.UstawTryb(TWykresTyp::Move);
    Drag({200, 200}, {260, 170});
    EXPECT_EQ(store.Header.PanX, 60);
    EXPECT_EQ(store.Header.PanY, -30);
    windows->Form2->FitAndRepaint();
    // Select: a click on a point selects it; a wheel turn after the move goes
    // to the picture.
    f1.UstawTryb(Select);
    const QPoint p = Pixel({4, 3, 0});
    Move(p);
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(store.Obj(3).Selected, 1);
    EXPECT_EQ(store.MouseMode, Select);
    QWheelEvent wheel(QPointF(p), area->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &wheel);
    EXPECT_EQ(windows->Form1->WheelTarget, 1);
    // A rubber box with Shift adds the lines' centres it covers.
    Drag(Pixel({-0.5f, 1, 0}), Pixel({0.5f, 2, 0}), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(store.Obj(5).Selected, 1);
    EXPECT_EQ(store.Obj(3).Selected, 1);
}

// "Kopiuj z..." on the first column: a click on the beam gives the column
// the beam's material and element type, takes an undo snapshot and returns
// to Zoom.
TEST_F(PointerWindow, CopyFromClickGivesTheTargetTheSourcesMaterial) {
    store.Register.Entry(1).Group = 1;
    store.Register.Count = 1;
    store.Obj(6).Registers.Include(0);
    store.Obj(6).ElementType = 1;
    store.Obj(6).Material = 1;
    const int position = store.Undo.Position();
    TForm2& f2 = *windows->Form2;
    f2.Mouse.ContextItem = 5;
    f2.Kopiujz1Click(0);
    EXPECT_EQ(store.MouseMode, Kopiuj_z);
    EXPECT_EQ(store.Obj(5).Selected, 1);
    const QPoint beam = Pixel({2, 3, 0});
    Move(beam);
    Send(QEvent::MouseButtonPress, beam, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, beam, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(store.Obj(5).Registers.Contains(0));
    EXPECT_EQ(store.Obj(5).ElementType, 1);
    EXPECT_EQ(store.Obj(5).Material, 1);
    EXPECT_EQ(store.Obj(5).Divisions, 1);
    EXPECT_FALSE(store.Obj(7).Registers.Contains(0));
    EXPECT_EQ(store.MouseMode, Zoom);
    EXPECT_EQ(store.Undo.Position(), position + 1);
}

} // namespace
