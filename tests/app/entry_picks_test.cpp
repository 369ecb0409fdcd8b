// Clicks on the model view fill the open entry window: the running main
// window offscreen, its ribbon's openers, mouse events on the drawing area as
// a user makes them, the windows' own buttons, then the store.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "model_view_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
#include "entry/ui/surface_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// Four corner points of a 4 m x 3 m plate in a 2D model.
bool WriteCorners(const QString& path) {
    ModelStore s;
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{4, 0, 0}, TPoint3D{4, 3, 0}, TPoint3D{0, 3, 0}}) {
        const int n = s.AddObject(KindPoint);
        s.Obj(n).Point = p;
        s.Obj(n).Groups = SetofByte{0};
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

struct EntryPicks : test::ModelViewWindow {
    test::FakeMessages answers;

    void SetUp() override {
        ToolWindow::SlideMs = 0;
        Open(WriteCorners, 4, &answers);
    }
    // The pointer comes over the pixel, is pressed and released there.
    void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
    }
    void Click(TPoint3D p, Qt::KeyboardModifiers keys = Qt::NoModifier) { Click(Pixel(p), keys); }
    void Opener(RibbonName opener) {
        auto* b = windows->Form2->RibbonControl<QToolButton>(opener);
        ASSERT_TRUE(b) << opener;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The lines among the objects, as their point lists.
    std::vector<std::vector<int>> Lines() const {
        std::vector<std::vector<int>> out;
        for (int i = 1; i <= store.Header.N; ++i) {
            const ModelObject& o = store.Obj(i);
            if (o.Kind != KindLine) continue;
            std::vector<int> pts;
            for (int k = 1; k <= o.Len(1); ++k)
                pts.push_back(o.Ref(1, k));
            out.push_back(pts);
        }
        return out;
    }
};

TEST_F(EntryPicks, TwoPointsClickedAndDodajMakeALine) {
    Opener(Ribbon::DodajLinie);
    TForm8& lines = *windows->Entry->Form8;
    ASSERT_EQ(lines.Tag, 1);
    ASSERT_EQ(store.MouseMode, DodajLL);
    Click(TPoint3D{0, 0, 0});
    EXPECT_EQ(lines.SpinEdit1->value(), 1);
    EXPECT_TRUE(lines.SpinEdit1->font().bold());
    // A Shift-click collects an inner point under the end point, which the
    // next plain click fills.
    Click(TPoint3D{4, 0, 0}, Qt::ShiftModifier);
    EXPECT_EQ(lines.ListBox1->count(), 1);
    EXPECT_TRUE(lines.ListBox1->isVisible());
    Click(TPoint3D{4, 3, 0});
    EXPECT_EQ(lines.SpinEdit2->value(), 3);
    EXPECT_TRUE(lines.SpinEdit2->font().bold());
    EXPECT_TRUE(Lines().empty()); // no add before "Dodaj" without snapping
    QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    const auto made = Lines();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), (std::vector<int>{1, 2, 3}));
    // The add reset the fields; the next click starts a new line.
    EXPECT_EQ(store.Header.PickFieldIndexLine, 0);
    EXPECT_FALSE(lines.SpinEdit1->font().bold());
    EXPECT_EQ(lines.ListBox1->count(), 0);
    Click(TPoint3D{0, 3, 0});
    EXPECT_EQ(lines.SpinEdit1->value(), 4);
    EXPECT_EQ(store.Header.PickFieldIndexLine, 1);
}

TEST_F(EntryPicks, SnappedClicksOnEmptySpaceAddPointsAndLines) {
    Opener(Ribbon::DodajPunkt);
    TForm4& points = *windows->Entry->Form4;
    ASSERT_EQ(points.Tag, 1);
    ASSERT_EQ(store.MouseMode, DodajPP);
    // Without snapping a click fills X, Y, Z; "Dodaj" adds the point there.
    const QPoint near = Pixel(TPoint3D{2, 1, 0});
    Click(near);
    EXPECT_EQ(points.Edit[2]->text(), "0,0000");
    QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 5);
    const float pixel = 1.5f / store.Header.Scale;
    EXPECT_NEAR(store.Obj(5).Point.X, 2, pixel);
    EXPECT_NEAR(store.Obj(5).Point.Y, 1, pixel);

    // With the snap tray on, a click adds the grid point at once.
    TTacka1& tray = *windows->Entry->Tacka1;
    ASSERT_TRUE(tray.isVisible());
    QTest::mouseClick(tray.CheckBox2, Qt::LeftButton);
    ASSERT_TRUE(windows->Entry->SnapToGrid());
    Click(Pixel(TPoint3D{1, 2, 0}) + QPoint(2, -2));
    ASSERT_EQ(store.Header.N, 6);
    EXPECT_EQ(store.Obj(6).Point, (TPoint3D{1, 2, 0}));

    // In the line window two snapped clicks on empty space add both points
    // and the line between them; the next click starts a new line.
    Opener(Ribbon::DodajLinie);
    TForm8& lines = *windows->Entry->Form8;
    ASSERT_EQ(lines.Tag, 1);
    EXPECT_EQ(points.Tag, 0);
    ASSERT_TRUE(windows->Entry->SnapToGrid());
    Click(TPoint3D{1, 1, 0});
    Click(TPoint3D{3, 1, 0});
    const auto made = Lines();
    ASSERT_EQ(made.size(), 1u);
    const std::vector<int>& ends = made.front();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(store.Obj(ends[0]).Point, (TPoint3D{1, 1, 0}));
    EXPECT_EQ(store.Obj(ends[1]).Point, (TPoint3D{3, 1, 0}));
    Click(TPoint3D{4, 3, 0});
    EXPECT_EQ(lines.SpinEdit1->value(), 3);
    EXPECT_EQ(store.Header.PickFieldIndexLine, 1);
}

TEST_F(EntryPicks, FourCornersClickedMakeASurface) {
    answers.answer = mrNo; // no element type: the surface is made without one
    Opener(Ribbon::DodajPowierzchnie);
    TForm9& surfaces = *windows->Entry->Form9;
    ASSERT_EQ(surfaces.Tag, 1);
    ASSERT_EQ(store.MouseMode, DodajSS);
    ASSERT_TRUE(surfaces.Quadrangle->isChecked());
    ASSERT_TRUE(surfaces.OnPoints->isChecked());
    for (TPoint3D p : {TPoint3D{0, 0, 0}, TPoint3D{4, 0, 0}, TPoint3D{4, 3, 0}, TPoint3D{0, 3, 0}})
        Click(p);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(surfaces.SpinEdit[size_t(k)]->value(), k + 1);
        EXPECT_TRUE(surfaces.SpinEdit[size_t(k)]->font().bold());
    }
    QTest::mouseClick(surfaces.BitBtn1, Qt::LeftButton);
    int surface = 0;
    for (int i = 1; i <= store.Header.N; ++i)
        if (store.Obj(i).Kind == KindSurface) surface = i;
    ASSERT_GT(surface, 0);
    const ModelObject& s = store.Obj(surface);
    ASSERT_EQ(s.Len(1), 4);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(s.Ref(1, k), k);
}

} // namespace
