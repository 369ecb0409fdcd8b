#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "gui_app.h"
#include "model_fixture.h"
#include "view/drawing_colours.h"
#include "view/pictures.h"
#include "view/ui/drawing_area.h"
#include "view/ui/drawing_commands.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

QImage Picture() {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(qRgb(250, 240, 230));
    for (int x = 0; x < 64; ++x)
        img.setPixel(x, x * 3 / 4, qRgb(0, 0, 255));
    return img;
}

// The commands with every dialog answered by the test.
struct DrawingCommandsFixture : ::testing::Test {
    ModelStore store;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<DrawingCommands> cmd;
    int repaints = 0, applied = 0;
    std::vector<QString> messages;
    std::optional<QRgb> colourAnswer;
    QString nameAnswer;
    bool nameAsked = false;

    void SetUp() override {
        test::EnsureGuiApp();
        window = std::make_unique<QWidget>();
        cmd = std::make_unique<DrawingCommands>(store, window.get());
        cmd->ScreenPicture = [] { return Picture(); };
        cmd->Repaint = [this] { ++repaints; };
        cmd->ApplyAppearance = [this] { ++applied; };
        cmd->AskColour = [this](QRgb) { return colourAnswer; };
        cmd->AskPictureName = [this] {
            nameAsked = true;
            return nameAnswer;
        };
        cmd->ShowMessage = [this](const QString& m) { messages.push_back(m); };
        cmd->Wait = [](int) {};
    }
};

TEST_F(DrawingCommandsFixture, ColourDialog) {
    const DrawingColours before = store.Appearance.Colours;
    cmd->UstawKolorLinii(); // cancelled
    EXPECT_EQ(store.Appearance.Colours.Values, before.Values);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(applied, 0);
    colourAnswer = qRgb(10, 20, 30);
    cmd->ColourActions[1]->trigger(); // "Ustaw kolor osi"
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Axes], qRgb(10, 20, 30));
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(cmd->ColourActions[1]->text(), QStringLiteral("Ustaw kolor osi"));
    EXPECT_EQ(cmd->ColourActions.size(), 11u);
}

TEST_F(DrawingCommandsFixture, LabelFont) {
    QFont chosen;
    cmd->AskFont = [&](const QFont&) -> std::optional<QFont> { return std::nullopt; };
    cmd->Numeracja1Click();
    EXPECT_EQ(repaints, 0);
    cmd->AskFont = [&](const QFont& initial) -> std::optional<QFont> {
        QFont f = initial;
        f.setPointSize(14);
        f.setItalic(true);
        return f;
    };
    cmd->LabelFontChosen = [&](const QFont& f) { chosen = f; };
    cmd->Numeracja1Click();
    EXPECT_EQ(store.Appearance.LabelFont().Size, 14);
    EXPECT_EQ(store.Appearance.LabelFont().StyleFlags, FontSetting::Italic);
    EXPECT_TRUE(chosen.italic());
    EXPECT_EQ(repaints, 1);
}

TEST_F(DrawingCommandsFixture, SavePictureByExtension) {
    QTemporaryDir dir;
    nameAnswer = dir.filePath(QStringLiteral("view.png"));
    cmd->SpeedButton42->trigger();
    EXPECT_EQ(QImage(nameAnswer).convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_EQ(cmd->SpeedButton34->text(), QStringLiteral("    Zapisz"));
    nameAnswer = QStringLiteral("v"); // one character: ignored
    cmd->ZapiszObraz();
    EXPECT_FALSE(QFile::exists(QStringLiteral("v")));
    nameAnswer = dir.filePath(QStringLiteral("missing/view.bmp"));
    cmd->ZapiszObraz();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nie można zapisać")));
}

TEST_F(DrawingCommandsFixture, FramesNeedAnAnimation) {
    store.Language = 1;
    cmd->Zapiszwszystkieobrazy1Click();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("First make animation on the screen !")});
    EXPECT_FALSE(nameAsked);
    QTemporaryDir dir;
    store.AnimationFrames = {QByteArray("a"), QByteArray("bb")};
    nameAnswer = dir.filePath(QStringLiteral("anim.bmp"));
    cmd->Zapiszwszystkieobrazy1Click();
    QFile f(dir.filePath(QStringLiteral("anim2.bmp")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("bb"));
}

TEST_F(DrawingCommandsFixture, PrintingToPdfGivesOnePage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
    cmd->AskPrint = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    cmd->DrukujObraz();
    EXPECT_TRUE(messages.empty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF-"));
    EXPECT_TRUE(data.trimmed().endsWith("%%EOF"));
    const QString text = QString::fromLatin1(data);
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 1);
    // Cancelled: nothing printed, nothing said.
    QFile::remove(pdf);
    cmd->AskPrint = [](QPrinter&) { return false; };
    cmd->DrukujObraz();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingCommandsFixture, PrintThatCannotStartIsReported) {
    QTemporaryDir dir;
    cmd->AskPrint = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/view.pdf")));
        return true;
    };
    cmd->DrukujObraz();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], DrawingTextOf(DrawingText::PrintFailed, 0));
}

// The model window's view paints the model scene and the axis box.
TEST(ModelViewPane, RepaintDrawsTheModelAndTheAxes) {
    test::EnsureGuiApp();
    ModelStore store;
    test::BuildFrame(store);
    Neighbours& nb = Neighbours::Defaults();
    QWidget window;
    auto* area = new DrawingArea(&window);
    area->resize(400, 240);
    auto* axes = new AxisBox(&window);
    RepaintGate gate;
    ModelViewPane pane(store, nb, area, gate, axes);
    test::FrameHost host(store);
    pane.LinePointsOf = [&](int num, TPoint3R& pts) { return host.LinePoints(num, pts); };
    pane.View.SetSize(400, 240);
    area->ResizeBitmap();
    axes->resize(100, 100);
    pane.Commands.CentrujRysujBudynek();
    pane.Gate.Tag = 0;
    ASSERT_EQ(pane.SpeedButton24OK(), RepaintScene::Model);
    int lines = 0;
    const QImage& img = area->Bitmap().Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            lines += img.pixel(x, y) == store.Appearance.Colours[ColourSlot::Lines];
    EXPECT_GT(lines, 100);
    int axisPixels = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            axisPixels += axes->Image().pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(axisPixels, 10);
    // A new background reaches the next picture.
    store.Appearance.Colours[ColourSlot::Background] = qRgb(200, 200, 200);
    pane.SpeedButton24OK();
    EXPECT_EQ(area->Bitmap().Image().pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(pane.ScreenPicture().size(), QSize(400, 240));
}

} // namespace
