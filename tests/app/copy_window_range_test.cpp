// The copy and move window refusing increments and results beyond the
// coordinate range a model file keeps (±1e18), as a user meets it: the
// frame selected with the mouse, the values typed, the button clicked, then
// the model checked unchanged and the message read.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <utility>
#include <vector>

#include "core/modes.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"
#include "frame_model.h"
#include "model_view_fixture.h"

using namespace kelta;

namespace {

struct CopyRange : test::ModelViewWindow {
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
        // The frame's three lines clicked with Shift.
        for (TPoint3D c : {TPoint3D{0, 1.5f, 0}, TPoint3D{2, 3, 0}, TPoint3D{4, 1.5f, 0}}) {
            const QPoint at = Pixel(c);
            Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
            Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
            Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        }
        for (int i = 5; i <= 7; ++i)
            ASSERT_EQ(store.Obj(i).Selected, 1) << i;
    }
    static void Type(QWidget* w, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
        QTest::keyClicks(w, text);
    }
    // What a refused copy or move must leave: the objects, their points, the
    // groups and the extent. (The move command's rebuild afterwards may give
    // the lines their automatic divisions: that runs after a refusal too.)
    struct Geometry {
        int N = 0, groups = 0;
        std::vector<std::pair<int, TPoint3D>> points;
        TPoint3D lo, hi;
        bool operator==(const Geometry&) const = default;
    };
    Geometry Now() const {
        Geometry g{
            store.Header.N, store.Counters.GroupCount, {}, store.Header.ExtentMin, store.Header.ExtentMax};
        for (int i = 1; i <= store.Header.N; ++i)
            g.points.emplace_back(store.Obj(i).Kind, store.Obj(i).Point);
        return g;
    }
    bool Silver(int k) const {
        return form->Edit[size_t(k)]->palette().color(QPalette::Base) == QColor(0xC0, 0xC0, 0xC0);
    }
};

TEST_F(CopyRange, CopyAndMoveBeyondTheRangeChangeNothingAndNameTheField) {
    const Geometry before = Now();
    struct Case {
        const char* name;
        int system; // 0 XYZ, 1 cylinder
        QString dX, dY;
        QString repetitions;
        bool move;
        int silver;
        QString message;
    } const cases[] = {
        {"copy by 1e39", 0, "1e39", "0,0", "1", false, 0, "Przyrost dX = 1e39 leży poza zakresem ±1e18"},
        {"move by 1e39", 0, "0,0", "1e39", "1", true, 1, "Przyrost dY = 1e39 leży poza zakresem ±1e18"},
        {"copy by 3e17 five times", 0, "3e17", "0,0", "5", false, 0,
         "Przyrost dX przenosi punkt nr 1 poza zakres współrzędnych ±1e18"},
        {"cylinder angle 1e308", 1, "0,0", "1e308", "1", false, 1,
         "Przyrost dAlpha = 1e308 leży poza zakresem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton); // the edits "0,0" again, their colour back
        auto* system = form->RadioGroup1->button(c.system);
        QTest::mouseClick(system, Qt::LeftButton, {}, QPoint(8, system->height() / 2));
        ASSERT_TRUE(system->isChecked());
        Type(form->Edit[0], c.dX);
        Type(form->Edit[1], c.dY);
        Type(form->SpinEdit1, c.repetitions);
        QTest::mouseClick(c.move ? form->BitBtn2 : form->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(Now() == before);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith(c.message)) << messages.texts[0].toStdString();
        EXPECT_TRUE(Silver(c.silver));
    }
}

} // namespace
