// The model window shows the model it holds, not a state it kept from
// before: "Przerysuj" over the solid view takes both "Widok 3D" buttons up
// with the view; the loads of a frame are drawn again after "Gen. MES" and
// back; after a batch import the scheme bar, the spin box and the model's
// scheme count name the schemes the register holds. Each road by clicks, the picture read from the drawing area.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_names.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// The portal frame with a scheme "Stale" and a force P of it on its top
// corner.
bool WriteLoadedFrame(const QString& path) {
    return test::WritePortalFrame(path, {}, true, [](ModelStore& s) {
        const int scheme = ++s.Register.Count;
        s.Register.Entry(scheme).Group = 3;
        s.Register.Entry(scheme).Kind = 9;
        s.Register.Entry(scheme).Cells[0] = QStringLiteral("Stale");
        s.Register.Entry(scheme).Cells[1] = QStringLiteral("1");
        s.Register.Entry(scheme).Cells[2] = QString::fromUtf8("Stałe");
        const int force = ++s.Register.Count;
        s.Register.Entry(force).Group = 3;
        s.Register.Entry(force).Kind = 1;
        s.Register.Entry(force).Cells[0] = QStringLiteral("P");
        s.Register.Entry(force).Cells[1] = QStringLiteral("1");
        s.Register.Entry(force).Cells[2] = QStringLiteral("-10");
        s.Register.Entry(force).Cells[3] = QStringLiteral("y");
        s.Obj(2).Registers.Include(uint8_t(force - 1));
        s.Header.SchemeCount = 1;
    });
}

struct WindowFollowsModel : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    WindowFollowsModel() {
        test::App();
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        windows->Form1->Timer2->stop();
        windows->Links.Install(messages);
        messages.answer = mrYes;
    }
    ~WindowFollowsModel() override {
        windows->Form2->hide();
        windows->Form1->hide();
    }
    TForm2& f2() { return *windows->Form2; }
    void Open() {
        ASSERT_TRUE(WriteLoadedFrame(dir.filePath("rama.klt")));
        windows->Form1->SetModelPath(dir.filePath("rama.klt"));
        ASSERT_TRUE(windows->Form1->SpeedButton2Click());
        ASSERT_GT(store.Header.N, 0);
        Settle();
    }
    void Settle() {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }
    void Click(RibbonName name) {
        auto* b = f2().RibbonControl<QToolButton>(name);
        ASSERT_TRUE(b) << name.Text();
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
    }
    // Pixels of the colour on the drawing area's screen picture.
    int OnScreen(QRgb colour) const {
        const QImage shown = windows->View->Area->ScreenImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += shown.pixel(x, y) == colour;
        return n;
    }
    int Drawn() const {
        const QImage shown = windows->View->Area->ScreenImage();
        if (shown.isNull()) return 0;
        const QRgb background = windows->View->Area->Background();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += shown.pixel(x, y) != background;
        return n;
    }
};

TEST_F(WindowFollowsModel, RedrawTakesTheSolidViewButtonsUpWithTheView) {
    Open();
    QToolButton* edit = f2().SolidViewSwitch().Edit;
    QToolButton* view = f2().SolidViewSwitch().View;
    Click(Ribbon::SpeedButton29); // "Widok 3D"
    ASSERT_TRUE(edit->isChecked());
    ASSERT_NE(store.DepthOrderRefresh, 0);
    Click(Ribbon::SpeedButton15); // "Przerysuj"
    EXPECT_EQ(store.DepthOrderRefresh, 0);
    EXPECT_FALSE(edit->isChecked());
    EXPECT_FALSE(view->isChecked());
    EXPECT_GT(Drawn(), 100);
    // Pressed again, it turns the view on again at the first click.
    Click(Ribbon::SpeedButton29);
    EXPECT_TRUE(edit->isChecked());
    EXPECT_NE(store.DepthOrderRefresh, 0);
    EXPECT_GT(Drawn(), 100);
}

TEST_F(WindowFollowsModel, TheLoadsAreDrawnAgainAfterTheMeshAndBack) {
    Open();
    ASSERT_TRUE(f2().Numbering().ShowLoads->isChecked());
    const QRgb loads = store.Appearance.Colours[ColourSlot::Loads];
    const int before = OnScreen(loads);

    ASSERT_GT(before, 20);
    QTest::mouseClick(f2().ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    Settle();
    ASSERT_EQ(store.Settings.MeshView, 1);
    QTest::mouseClick(f2().ModelCommands().Mesh, Qt::LeftButton); // back to the model
    Settle();
    ASSERT_EQ(store.Settings.ModelView, 1);
    EXPECT_TRUE(f2().Numbering().ShowLoads->isChecked());
    EXPECT_EQ(OnScreen(loads), before);
}

TEST_F(WindowFollowsModel, ABatchImportShowsTheSchemesTheModelHolds) {
    Open();
    QComboBox* schemes = f2().SchemeBar().Schemes;
    ASSERT_GE(schemes->findText("Stale", Qt::MatchContains), 0);
    store.ProgramFolder = QStringLiteral(KELTA_BINARY_DIR);
    const QString batch = dir.filePath("frame.dan");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
    windows->Form1->AskBatchFile = [batch] { return batch; };
    messages.answer = mrNo; // the frame is not saved
    windows->Form1->PlikWsadowy->trigger();
    Settle();
    ASSERT_TRUE(store.ModelFileName.endsWith("Noname1.klt")) << messages.texts.join('|').toStdString();
    // The register stays through the import: the bar, the spin box and the
    // model's scheme count name its one scheme, from the first scheme on.
    QStringList items;
    for (int i = 0; i < schemes->count(); ++i)
        items << schemes->itemText(i);
    EXPECT_EQ(items.size(), 2) << items.join('|').toStdString();
    EXPECT_GE(schemes->findText("Stale", Qt::MatchContains), 1);
    EXPECT_EQ(store.Header.SchemeCount, 1);
    EXPECT_EQ(f2().Side().Scheme->maximum(), 1);
    EXPECT_EQ(f2().Side().Scheme->value(), 1);
    EXPECT_GT(Drawn(), 100);
}

} // namespace
