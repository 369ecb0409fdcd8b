// The drawing area keeps a picture on the screen on the roads that change
// the view or bring the model back: "Zapisz jako" through the program's own
// dialog and then "Widok 3D" or "Centruj", "Przerysuj", the register opened
// and closed, the results closed with "Model"; on a model of a batch file
// whose lines have no element type yet (nothing to draw as solids) as on a
// frame with its sections. What the screen shows is read from the screen.

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "realscreen/real_screen.h"
#include "register/ui/register_window.h"

using namespace kelta;

namespace {

// The pixels of the drawing area on the screen that differ from its
// background (the colour at its right edge, half way down, where nothing of
// the model lies), below the scheme bar that stands over its top.
int DrawnOnScreen(TForm2& f2) {
    QRect r = test::DrawingRect(f2);
    const QWidget* bar = f2.SchemeBar().Bar;
    r.setTop(std::max(r.top(), bar->mapToGlobal(QPoint(0, bar->height())).y() + 1));
    const QImage picture = QGuiApplication::primaryScreen()
                               ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const QRgb background = picture.pixel(picture.width() - 3, picture.height() / 2);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) != background;
    return n;
}

} // namespace

TEST(RealScreenDrawing, EveryRoadThatChangesTheViewLeavesThePictureOnTheScreen) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    auto drawn = [&](const char* step) {
        test::Settled();
        test::Shot(QString::fromLatin1(step));
        return DrawnOnScreen(p.f2);
    };
    ASSERT_GT(drawn("opened"), 200);
    // "Zapisz jako...", a name typed into the dialog and Enter pressed.
    int copy = 0;
    auto saveAs = [&] {
        const QString name = p.dir.filePath(QStringLiteral("kopia%1.klt").arg(++copy));
        QTimer::singleShot(1500, [name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!field) return;
            field->setText(name);
            QTest::keyClick(field, Qt::Key_Return);
        });
        p.Click(Ribbon::SpeedButton46);
        EXPECT_EQ(p.store.ModelFileName, name);
    };
    auto registerOpenedAndClosed = [&] {
        p.Click(Ribbon::SpeedButton14); // "Rejestr"
        TForm12& r = *p.windows.Form12;
        ASSERT_TRUE(test::WaitFor([&] { return r.isVisible(); }, test::EventDeadline));
        test::Settled();
        QTest::mouseClick(r.BitBtn4, Qt::LeftButton); // "Zamknij"
        ASSERT_TRUE(test::WaitFor([&] { return !r.isVisible(); }, test::EventDeadline));
    };
    auto roads = [&](const char* model) {
        SCOPED_TRACE(model);
        const QString name = QString::fromLatin1(model);
        saveAs();
        EXPECT_GT(drawn(qPrintable(name + "-save-as")), 200);
        p.Click(Ribbon::SpeedButton29); // "Widok 3D"
        EXPECT_GT(drawn(qPrintable(name + "-solid")), 200);
        p.Click(Ribbon::SpeedButton65); // "Centruj"
        EXPECT_GT(drawn(qPrintable(name + "-solid-fit")), 200);
        p.Click(Ribbon::SpeedButton15); // "Przerysuj"
        EXPECT_GT(drawn(qPrintable(name + "-redraw")), 200);
        registerOpenedAndClosed();
        EXPECT_GT(drawn(qPrintable(name + "-register-closed")), 200);
        if (p.f2.SolidViewSwitch().Edit->isChecked()) p.Click(Ribbon::SpeedButton29);
        saveAs();
        p.Click(Ribbon::SpeedButton65);
        EXPECT_GT(drawn(qPrintable(name + "-fit")), 200);
    };
    roads("frame");
    p.LoadResults();
    p.Click(Ribbon::SpeedButton100); // "Model"
    ASSERT_EQ(p.store.ResultsLoaded, 0);
    EXPECT_GT(drawn("results-closed"), 200);

    p.store.ProgramFolder = QStringLiteral(KELTA_BINARY_DIR);
    const QString batch = p.dir.filePath(QStringLiteral("frame.dan"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
    p.f1.AskBatchFile = [batch] { return batch; };
    p.f1.PlikWsadowy->trigger();
    ASSERT_TRUE(
        test::WaitFor([&] { return p.f2.isVisible() && p.store.ModelFileName.endsWith("Noname1.klt"); },
                      test::EventDeadline));
    EXPECT_GT(drawn("batch"), 200);
    roads("batch");
}
