// The displacement palette on a real screen, driven by the mouse after each
// road by which a user redraws the results: the zoom and fit buttons, a
// turn, "Przerysuj", "Widok 3D", another scheme from the spin's keys and
// from the scheme toolbar's list, the wheel over the drawing, the model
// window made smaller, and the other language. After
// each, the palette slides in under the pointer and its controls act on the
// picture: "Value" writes the values and takes them away again (the picture
// back pixel for pixel), the up-down arrow scales the deformed shape by 1.2,
// and "Diag" up and down takes the component away and back.

#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>

#include "analysis/ui/analysis_dialog.h"
#include "core/ui/main_window.h"
#include "realscreen/real_screen.h"
#include "results/palette_state.h"
#include "results/result_windows.h"
#include "results/scheme_switch.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

namespace {

// The two-bay frame on three pins, its loads in two schemes, with
// everything a linear statics run needs.
bool WritePinnedFrame(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    s.Register.Entry(1).Cells[6] = QStringLiteral("auto"); // the steel's G from E and ν
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "-10");
    test::AddScheme(s, "Wiatr z lewej", 2, "Wiatr", {2}, "2,5");
    s.Header.SchemeCount = 2;
    test::AddSupport(s, {"Pin", "Yes", "Yes", "No", "No", "No", "No", "0"}, {1, 4, 6});
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(RealScreenResultPalette, TheDisplacementPaletteActsAfterEveryRedraw) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(WritePinnedFrame(p.model));
    p.Open(p.model);
    ASSERT_NO_FATAL_FAILURE(p.RunLinearStatics());

    TForm14& f14 = *p.windows.Palettes->Form14;
    QWidget* area = p.windows.View->Area;
    const ModelStore& s = p.store;
    auto picture = [&] { return p.windows.View->Area->ScreenImage().copy(); };
    auto click = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
        test::Settled(1000);
    };
    auto palette = [&](const QString& road) {
        SCOPED_TRACE(road.toStdString());
        ASSERT_TRUE(test::SlidePaletteIn(f14, area)) << "the palette did not slide in";
        click(f14.Boxes[0]); // "Translacyjne"
        ASSERT_EQ(s.Counters.NodeComponent, 7);
        ASSERT_TRUE(f14.SpeedButton2->isChecked()); // "Diag"
        const QImage shape = picture();
        click(f14.SpeedButton5); // "Value"
        EXPECT_TRUE(f14.SpeedButton5->isChecked());
        EXPECT_GT(Differing(shape, picture()), 200) << "no values written";
        test::Shot(QStringLiteral("palette-values-") + road);
        click(f14.SpeedButton5);
        EXPECT_EQ(Differing(shape, picture()), 0) << "the values stayed";
        const float scale = s.Counters.DeformationScale;
        click(f14.UpDownUp);
        EXPECT_NEAR(s.Counters.DeformationScale, 1.2f * scale, 1e-4f * scale);
        EXPECT_GT(Differing(shape, picture()), 200) << "the shape was not scaled";
        click(f14.SpeedButton2); // "Diag" up: no component left
        EXPECT_EQ(s.Counters.NodeComponent, 0);
        const QImage bare = picture();
        click(f14.SpeedButton2); // down again: the translation back
        EXPECT_EQ(s.Counters.NodeComponent, 7);
        EXPECT_GT(Differing(bare, picture()), 200) << "the shape did not come back";
    };
    palette(QStringLiteral("start"));
    for (RibbonName road : {Ribbon::SpeedButton80, Ribbon::SpeedButton89, Ribbon::SpeedButton92,
                            Ribbon::SpeedButton86, Ribbon::SpeedButton83, Ribbon::SpeedButton83}) {
        p.Click(road);
        palette(road.Name());
    }
    QSpinBox* spin = p.f2.Side().Scheme;
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(5, spin->height() / 2));
    QTest::keyClick(spin, Qt::Key_Up);
    test::Settled();
    ASSERT_EQ(p.windows.ResultView->Scheme, 2);
    palette(QStringLiteral("scheme-2"));
    // Back on scheme 1 from the scheme toolbar's list.
    test::ChooseFromList(p.f2.SchemeBar().Schemes, 1);
    ASSERT_EQ(p.windows.ResultView->Scheme, 1);
    palette(QStringLiteral("list-scheme-1"));
    // Two notches of the wheel over the drawing: zoomed in.
    for (int notch = 0; notch < 2; ++notch) {
        const QPointF at(area->width() / 2.0, area->height() / 2.0);
        QWheelEvent wheel(at, area->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &wheel);
    }
    test::Settled();
    palette(QStringLiteral("wheel"));
    // The model window made smaller through the window manager: the
    // drawing laid out and drawn anew, the palettes parked at its new edge.
    const QSize full = p.f2.size();
    p.f2.showNormal();
    p.f2.resize(full * 3 / 4);
    ASSERT_TRUE(test::WaitFor([&] { return p.f2.width() < full.width(); }, test::EventDeadline));
    test::Settled();
    palette(QStringLiteral("smaller"));
    p.Language(1);
    palette(QStringLiteral("english"));
    EXPECT_TRUE(p.answers.texts.isEmpty()) << p.answers.texts.join('|').toStdString();
}
