// Selecting and attaching as a new user does it on the portal frame: a
// click anywhere along a line picks the line (not only on its centre mark),
// and "Przydziel" with nothing selected says so instead of doing nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/tool_window.h"
#include "frame_model.h"
#include "model_view_fixture.h"
#include "side_panel_lines.h"

using namespace kelta;

namespace {

struct SelectAttach : test::ModelViewWindow {
    test::FakeMessages messages;
    void SetUp() override {
        ToolWindow::SlideMs = 0;
        Open([](const QString& path) { return test::WriteFrame(path); }, 7, &messages);
    }
    void Click(QPoint p) {
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    QString Panel(int n) const {
        QLabel* l = test::SidePanelLine(windows->Form2->Side(), n);
        return l ? l->text() : QString();
    }
    int Selected() const {
        int n = 0;
        for (int i = 1; i <= store.Header.N; ++i)
            n += store.Obj(i).Selected != 0;
        return n;
    }
};

TEST_F(SelectAttach, ALineIsPickedAlongItsBody) {
    windows->Form1->UstawTryb(Select);
    // Line 6 runs from (0, 3) to (4, 3), its centre mark at (2, 3): a
    // quarter along, and near its end, it is found and selected.
    for (TPoint3D p : {TPoint3D{1, 3, 0}, TPoint3D{3.6f, 3, 0}}) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = 0;
        const QPoint at = Pixel(p) + QPoint(0, 2); // two pixels off the drawn line
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(Panel(7), "Linia") << p.X;
        EXPECT_EQ(Panel(8), "6") << p.X;
        Click(at);
        EXPECT_EQ(store.Obj(6).Selected, 1) << p.X;
        EXPECT_EQ(Selected(), 1) << p.X;
    }
    // An end point still wins over the lines meeting there.
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = 0;
    Click(Pixel({0, 3, 0}));
    EXPECT_EQ(store.Obj(2).Selected, 1);
    EXPECT_EQ(Selected(), 1);
    // Clear of every line nothing is picked.
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = 0;
    Click(Pixel({2, 1.5f, 0}));
    EXPECT_EQ(Selected(), 0);
}

TEST_F(SelectAttach, AttachingWithNothingSelectedSaysSo) {
    const int steel = ++store.Register.Count;
    store.Register.Entry(steel).Group = 1;
    store.Register.Entry(steel).Kind = 1;
    store.Register.Entry(steel).Cells[0] = "Stal";
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = 0;

    QTest::mouseClick(windows->Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton69), Qt::LeftButton);
    TForm7& c = *windows->Entry->Form7;
    ASSERT_TRUE(c.IsOpen());
    QTest::mouseClick(c.BitBtn3, Qt::LeftButton); // "Materiały"
    QTest::keyClick(c.EntryList, Qt::Key_Down);
    messages.texts.clear();
    QTest::mouseClick(c.BitBtn2, Qt::LeftButton); // "Przydziel"
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Nie zaznaczono")) << messages.texts[0].toStdString();
    for (int i = 1; i <= store.Header.N; ++i)
        EXPECT_TRUE(store.Obj(i).Registers.Empty()) << i;
    EXPECT_TRUE(c.EntryList->isVisible()); // the panel waits for a selection

    messages.texts.clear();
    QTest::mouseClick(c.BitBtn9, Qt::LeftButton); // "Kasuj"
    EXPECT_EQ(messages.texts.size(), 1);

    // With the beam (a BEAM-3D) picked on its body the same click attaches.
    store.Obj(6).ElementType = 2;
    windows->Form1->UstawTryb(Select);
    Click(Pixel({1, 3, 0}) + QPoint(0, 1));
    ASSERT_EQ(store.Obj(6).Selected, 1);
    messages.texts.clear();
    QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(store.Obj(6).Registers.Contains(steel - 1));
}

} // namespace
