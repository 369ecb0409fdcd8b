// The run tray on a real screen: opened by a click on "Gen. MES" over a
// model with load schemes, it stands wholly on the screen and clear of the
// scheme toolbar that floats over the top of the drawing, while the mesh is
// made and after the run, in both languages; the frame drawn at every
// generation.

#include <QProgressBar>
#include <QPushButton>

#include "core/ui/progress_tray.h"
#include "mesh/ui/mesh_tray.h"
#include "realscreen/real_screen.h"

using namespace kelta;

namespace {

QRect Global(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// What is wrong with the tray's place: off the screen, over the scheme
// toolbar, or out of the drawing area.
QStringList TrayFaults(test::RealProgram& p) {
    QStringList faults;
    const TTacka& tray = p.windows.Tray->Tray();
    if (!tray.isVisible()) return {QStringLiteral("the tray is not shown")};
    const QRect t = tray.frameGeometry();
    const QRect bar = Global(p.f2.SchemeBar().Bar);
    const QRect area = test::DrawingRect(p.f2);
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!test::ScreenArea().contains(t))
        faults << QStringLiteral("tray %1 off the screen %2").arg(text(t), text(test::ScreenArea()));
    if (!test::ScreenArea().contains(bar))
        faults
            << QStringLiteral("scheme toolbar %1 off the screen %2").arg(text(bar), text(test::ScreenArea()));
    if (p.f2.SchemeBar().Bar->isVisible() && t.intersects(bar))
        faults << QStringLiteral("tray %1 over the scheme toolbar %2").arg(text(t), text(bar));
    if (!area.contains(t)) faults << QStringLiteral("tray %1 out of the drawing %2").arg(text(t), text(area));
    return faults;
}

} // namespace

TEST(RealScreenRunTray, TheTrayStandsClearOfTheSchemeToolbarDuringAndAfterTheRun) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    ASSERT_TRUE(p.f2.SchemeBar().Bar->isVisible());
    TTacka& tray = p.windows.Tray->Tray();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        // While the mesh is made: the tray as it first shows, seen from the
        // run itself (the generator moves the bar after each object).
        QStringList during;
        bool seen = false;
        auto watch = QObject::connect(tray.ProgressBar1, &QProgressBar::valueChanged, &tray, [&] {
            if (seen || !tray.isVisible()) return;
            seen = true;
            during = TrayFaults(p);
        });
        p.Click(Ribbon::SpeedButton6); // "Gen. MES"
        QObject::disconnect(watch);
        ASSERT_TRUE(p.f2.ModelCommands().Mesh->isChecked());
        EXPECT_TRUE(seen);
        EXPECT_TRUE(during.isEmpty()) << "during the run: " << during.join('\n').toStdString();
        // After the run: the last tray with "OBLICZ" and "Zamknij".
        ASSERT_TRUE(tray.Button1->isVisible());
        // The work is done: the bar reads it whole.
        EXPECT_EQ(tray.ProgressBar1->value(), 100);
        test::Shot(QStringLiteral("run-tray-") + (language ? "en" : "pl"));
        const QStringList after = TrayFaults(p);
        EXPECT_TRUE(after.isEmpty()) << "after the run: " << after.join('\n').toStdString();
        // The model window resized by the user: the tray follows, still clear.
        p.f2.showNormal();
        p.f2.resize(p.f2.width() * 3 / 4, p.f2.height() * 3 / 4);
        test::Settled();
        const QStringList resized = TrayFaults(p);
        EXPECT_TRUE(resized.isEmpty()) << "after a resize: " << resized.join('\n').toStdString();
        p.f2.showMaximized();
        test::Settled();
        // "Model": back to the model, the tray closed by its "Zamknij".
        QTest::mouseClick(tray.Button3, Qt::LeftButton);
        p.Click(Ribbon::SpeedButton6);
        ASSERT_FALSE(p.f2.ModelCommands().Mesh->isChecked());
    }
}

namespace {

// The pixels of the right half of a picture that differ from its
// background (the colour at its right edge, half way down, where nothing of
// the frame lies): the frame's right bay, clear of the run tray that stands
// at the drawing's left.
int Drawn(const QImage& picture) {
    const QRgb background = picture.pixel(picture.width() - 3, picture.height() / 2);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            n += picture.pixel(x, y) != background;
    return n;
}

} // namespace

// "Gen. MES" pressed a second time, after "Model", and again after results
// shown and closed: the frame is drawn as the first time, on the screen as
// the user sees it (the ribbon of another height may shift it by a few
// pixels: the bars' pixels are counted).
TEST(RealScreenRunTray, TheFrameIsDrawnAgainAtTheSecondGeneration) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    p.Language(1);
    QWidget* area = p.f2.DrawingArea();
    auto shown = [&](const QString& shot) {
        test::Settled();
        test::Shot(shot);
        return Drawn(area->grab().toImage().convertToFormat(QImage::Format_RGB32));
    };
    auto press = [&](bool down) {
        p.Click(Ribbon::SpeedButton6); // "Gen. MES", or "Model" while down
        EXPECT_EQ(p.f2.ModelCommands().Mesh->isChecked(), down);
    };
    press(true);
    const int first = shown("mesh-first");
    EXPECT_GT(first, 200) << "the first mesh is not drawn";
    press(false);
    EXPECT_GT(shown("model"), 200) << "the model is not drawn";
    press(true);
    const int second = shown("mesh-second");
    EXPECT_NEAR(second, first, first / 10) << "the second mesh is not drawn as the first";
    // Results shown and closed ("Model"): the model, then the mesh again.
    p.LoadResults();
    p.Click(Ribbon::SpeedButton100); // "Model"
    ASSERT_EQ(p.store.ResultsLoaded, 0);
    EXPECT_GT(shown("model-after-results"), 200) << "the model is not drawn after the results";
    press(true);
    EXPECT_NEAR(shown("mesh-after-results"), first, first / 10) << "the mesh after the results";
    press(false);
    press(true);
    EXPECT_NEAR(shown("mesh-after-results-again"), first, first / 10) << "the mesh after the results, again";
}
