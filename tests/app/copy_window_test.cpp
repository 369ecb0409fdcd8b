// The copy and move window in the running program: opened from the ribbon,
// objects selected with the mouse on the drawing area, increments typed or
// measured between two picked points, and the copy, the move and a mirror
// pressed as a user presses them.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "core/modes.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/value_window.h"
#include "frame_model.h"
#include "model_view_fixture.h"

using namespace kelta;

namespace {

struct CopyWindow : test::ModelViewWindow {
    TForm6* form = nullptr;
    test::FakeMessages messages;
    void SetUp() override {
        ToolWindow::SlideMs = 0;
        Open([](const QString& path) { return test::WriteFrame(path); }, 7, &messages);
        auto* opener = windows->Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton2);
        ASSERT_TRUE(opener);
        QTest::mouseClick(opener, Qt::LeftButton);
        form = windows->Entry->Form6;
        ASSERT_EQ(form->Tag, 1);
        ASSERT_TRUE(form->isVisible());
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
    }
    // The three lines' centres clicked with Shift in the Select mode.
    void SelectFrame() {
        ASSERT_EQ(store.MouseMode, Select);
        for (TPoint3D c : {TPoint3D{0, 1.5f, 0}, TPoint3D{2, 3, 0}, TPoint3D{4, 1.5f, 0}})
            Click(Pixel(c), Qt::ShiftModifier);
        for (int i = 5; i <= 7; ++i)
            ASSERT_EQ(store.Obj(i).Selected, 1) << i;
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    }
    // A check box or radio button clicked on its mark.
    static void ClickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    static void Type(QWidget* w, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
        QTest::keyClicks(w, text);
    }
    int PointAt(float x, float y) const {
        for (int i = 1; i <= store.Header.N; ++i)
            if (store.Obj(i).Kind == KindPoint && std::abs(store.Obj(i).Point.X - x) < 1e-4f &&
                std::abs(store.Obj(i).Point.Y - y) < 1e-4f)
                return i;
        return 0;
    }
};

TEST_F(CopyWindow, TypedIncrementsCopyTheSelectedFrameIntoANewGroup) {
    SelectFrame();
    Type(form->Edit[0], "5");
    Type(form->TargetBox->lineEdit(), "KOPIA");
    QTest::keyClick(form->TargetBox->lineEdit(), Qt::Key_Tab);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 14);
    ASSERT_EQ(store.Counters.GroupCount, 1);
    EXPECT_EQ(store.Register.GroupName(1), "KOPIA");
    for (auto [x, y] : {std::pair{5.f, 0.f}, std::pair{5.f, 3.f}, std::pair{9.f, 3.f}, std::pair{9.f, 0.f}}) {
        const int p = PointAt(x, y);
        ASSERT_GT(p, 7) << x << " " << y;
        EXPECT_TRUE(store.Obj(p).Groups.Contains(1));
    }
    EXPECT_TRUE(windows->Form2->SchemeBar().Groups->findText("KOPIA") >= 0);
    EXPECT_TRUE(store.Undo.CanUndo());
    EXPECT_EQ(store.MouseMode, Select);

    // A word that is no number turns its edit silver and makes nothing.
    Type(form->Edit[1], "abc");
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Header.N, 14);
    EXPECT_EQ(form->Edit[1]->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form->Edit[1]->text(), "0,0");
}

TEST_F(CopyWindow, TheMoveAndTheXMirrorActOnTheSelection) {
    SelectFrame();
    Type(form->Edit[0], "1");
    Type(form->SpinEdit1, "2");
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(store.Header.N, 7);
    EXPECT_FLOAT_EQ(store.Obj(1).Point.X, 2);
    EXPECT_FLOAT_EQ(store.Obj(3).Point.X, 6);

    // The X mirror about point 2 (y = 3): one copy of the frame below it.
    Type(form->SpinEdit3, "2");
    QTest::mouseClick(form->Image[0], Qt::LeftButton);
    // Points 1 and 4 mirror to new points, 2 and 3 onto themselves; the beam
    // between them is its own copy.
    EXPECT_EQ(store.Header.N, 7 + 2 + 2);
    EXPECT_NE(PointAt(2, 6), 0);
    EXPECT_NE(PointAt(6, 6), 0);
    EXPECT_EQ(form->Draw3D[0]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x00));
}

TEST_F(CopyWindow, AnIncrementMeasuredOnTheScreenFillsTheEdits) {
    ClickBox(form->MeasureBox);
    ASSERT_TRUE(form->Measuring());
    EXPECT_EQ(store.MouseMode, PokazOdl);
    // The first point picked, the second hovered: the value window shows the
    // distance, and a click on one of its lines takes the differences.
    Click(Pixel({0, 0, 0}));
    Send(QEvent::MouseMove, Pixel({4, 3, 0}), Qt::NoButton, Qt::NoButton);
    TForm16* values = windows->Entry->Annot->Context.Values;
    ASSERT_TRUE(test::WaitFor([&] { return values->isVisible(); }));
    QLabel* line = values->Lines[1];
    ASSERT_TRUE(line->isVisible());
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(form->Edit[0]->text(), "4");
    EXPECT_EQ(form->Edit[1]->text(), "3");
    EXPECT_EQ(form->Edit[2]->text(), "0");
    EXPECT_FALSE(form->Measuring());
    EXPECT_FALSE(form->MeasureBox->isChecked());
    EXPECT_EQ(store.MouseMode, Select);
    EXPECT_TRUE(store.Annotations.empty());
}

TEST_F(CopyWindow, TheOptionBoxesAreTheOptionsDialogsCopyOptions) {
    ClickBox(form->Options[1]); // "Dołącz obciążenia"
    EXPECT_TRUE(store.Options.AppendLoads);
    bool boxes[6];
    store.Options.AppendParameters = false;
    store.Options.CopyBoxes(boxes);
    windows->Links.Get<ObjectWindowFields>().SetCopyOptions(boxes);
    EXPECT_FALSE(form->Options[0]->isChecked());
    // The window's type choice and the model window's filter follow each other.
    ClickBox(form->RadioGroup2->button(2));
    EXPECT_EQ(windows->Form2->EditCommands().ObjectType->currentIndex(), 2);
    windows->Form2->EditCommands().ObjectType->setCurrentIndex(1);
    EXPECT_TRUE(form->RadioGroup2->button(1)->isChecked());
}

} // namespace
