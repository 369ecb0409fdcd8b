// "Zdjęcie" in the running program: the clipboard holds the drawing area as
// shown, pixel for pixel, with the axis box in its lower-left corner.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QToolButton>

#include "analysis/wyn_builder.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/palette_windows.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

TEST(SnapshotCommand, ClipboardHoldsTheDrawingAreaWithTheAxisBox) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("point.klt");
    ASSERT_TRUE(test::WriteModel(path));
    ModelStore store;
    ApplicationWindows windows(store, {path});
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible(); }));
    ASSERT_TRUE(test::WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }));
    // A background that is not white, so that whitening shows.
    const QRgb back = 0xFF203040u;
    store.Appearance.Colours[ColourSlot::Background] = back;
    TForm2& f2 = *windows.Form2;

    // The picture is painted again with the flag up, and once more after.
    QList<bool> flags;
    const auto repaint = f2.SnapshotRepaint;
    f2.SnapshotRepaint = [&] {
        flags << f2.SnapshotInProgress();
        repaint();
    };
    for (const bool noBackground : {false, true}) {
        flags.clear();
        f2.Charts().NoBackground->setChecked(noBackground);
        QGuiApplication::clipboard()->clear();
        f2.ModelCommands().Snapshot->click();
        EXPECT_EQ(flags, QList<bool>({true, false}));
        EXPECT_FALSE(f2.SnapshotInProgress());

        const QImage screen = windows.View->ScreenPicture();
        const QImage axes = windows.View->Axes->Image();
        const QImage shot = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        // The rows under the scheme toolbar, shrunk to 25 for the picture,
        // are left out; the toolbar is back at its 40 rows afterwards.
        const int cut = 25;
        EXPECT_EQ(f2.SchemeBar().Bar->height(), 40);
        ASSERT_EQ(screen.size(), f2.DrawingArea()->size());
        ASSERT_EQ(shot.size(), QSize(screen.width(), screen.height() - cut));
        ASSERT_FALSE(axes.isNull());
        int background = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const int boxTop = shot.height() - axes.height();
                const bool inBox = x < axes.width() && y >= boxTop;
                QRgb want = inBox ? axes.pixel(x, y - boxTop) : screen.pixel(x, y + cut);
                if ((want & 0xFFFFFF) == (back & 0xFFFFFF)) {
                    ++background;
                    if (noBackground) want = 0xFFFFFFFFu;
                }
                ASSERT_EQ(shot.pixel(x, y) | 0xFF000000u, want | 0xFF000000u)
                    << noBackground << " at " << x << "," << y;
            }
        EXPECT_GT(background, shot.width() * shot.height() / 2);
    }
    // The page "Widok" has the same command.
    flags.clear();
    f2.ModelCommands().SnapshotView->click();
    EXPECT_EQ(flags, QList<bool>({true, false}));
}

// While "Zdjęcie" takes its picture the legend writes its texts on white
// boxes; the picture on screen, before and after, has them on the
// background colour. Checked on the scheme line of a moment diagram.
TEST(SnapshotCommand, LegendTextsStandOnWhiteWhileThePictureIsTaken) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows(store, {});
    windows.Form1->Timer2->stop();
    test::FakeMessages messages;
    messages.answer = mrYes;
    windows.Links.Install(messages);
    {
        QFile f(dir.filePath("rama.WYN"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::SmallFrame().Text());
    }
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    windows.LoadResults(store, 1, dir.filePath("rama.WYN"));
    ASSERT_EQ(store.ResultsLoaded, 1) << messages.texts.join("|").toStdString();
    const QRgb back = 0xFF203040u;
    store.Appearance.Colours[ColourSlot::Background] = back;
    TForm2& f2 = *windows.Form2;
    f2.Charts().NoBackground->setChecked(false);      // "Bez tła" off: only the legend's boxes turn white
    windows.Palettes->Form15->Components[5]->click(); // Mz
    ASSERT_EQ(store.Counters.ElementComponent, 6);
    ASSERT_TRUE(windows.ResultView->Palettes.Element.Legend);

    // The scheme line's box begins at (20, 55) on the screen; the picture
    // leaves out the 25 rows under the shrunk scheme toolbar.
    const QRect box(20, 56, 60, 8);
    auto count = [&box](const QImage& image, QRgb colour, int cut = 0) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += (image.pixel(x, y - cut) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        return n;
    };
    f2.ModelCommands().Snapshot->click();
    const QImage shot = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage after = windows.View->ScreenPicture();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(count(shot, 0xFFFFFFFFu, 25), box.width() * box.height() / 3);
    EXPECT_EQ(count(shot, back, 25), 0);
    EXPECT_EQ(count(after, 0xFFFFFFFFu), 0);
    EXPECT_GT(count(after, back), box.width() * box.height() / 3);
}

} // namespace
