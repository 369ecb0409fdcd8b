// A model named on the command line by a path relative to the folder the
// program was started in: the program keeps it as an absolute path, so the
// mesh, the solver input and the computation module (which runs in the
// model's folder) all find their files; the results then give way to the
// next model opened, with the run's windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "analysis/module_run.h"
#include "analysis/ui/analysis_bridge.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"

using namespace kelta;

namespace {

struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return text.startsWith("Nie podano") ? mrOk : mrNo;
    }
};

// The parameter file of a run lives in the home folder: one of its own.
struct OwnHome {
    OwnHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

// The working directory of the process for the test's length.
struct WorkingDirectory {
    explicit WorkingDirectory(const QString& path) : before(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(before); }
    QString before;
};

void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

// A 4 m BEAM-3D beam on a pin and a roller under a distributed load, entered
// through the point, line and quick 2D windows and saved at path.
void SaveBeam(const QString& path) {
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    Answers answers;
    windows.Links.Install(answers);
    store.ModelFileName = path;
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    store.Register.GroupName(0) = QStringLiteral("ALL");
    TForm2& w = *windows.Form2;
    w.ShowModelWindow();
    QTest::mouseClick(w.RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    for (const char* x : {"0", "4"}) {
        Type(points.Edit[0], QString::fromLatin1(x));
        Type(points.Edit[1], QStringLiteral("0"));
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
    QTest::mouseClick(w.RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
    TForm8& lines = *windows.Entry->Form8;
    lines.ComboBox2->setFocus();
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    ASSERT_EQ(lines.ComboBox2->currentText(), "BEAM-3D");
    QTimer::singleShot(0, windows.Beton.get(), [&] {
        windows.Beton->ComboBox[8]->setCurrentIndex(4);
        windows.Beton->ComboBoxChange(8);
        QTest::mouseClick(windows.Beton->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);
    QTimer::singleShot(0, windows.Przekroj.get(), [&] { windows.Przekroj->Button2Click(); });
    QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
    Type(lines.SpinEdit1, "1");
    Type(lines.SpinEdit2, "2");
    QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 3);
    RegisterEntry& scheme = store.Register.Entry(++store.Register.Count);
    scheme.Group = 3;
    scheme.Kind = 9;
    scheme.Cells[0] = QString::fromUtf8("Ciężar");
    scheme.Cells[1] = QStringLiteral("1");
    scheme.Cells[2] = QString::fromUtf8("Stałe");
    w.OdtworzComboBox12();
    w.Side().Scheme->setRange(1, 1);
    w.Side().Scheme->setValue(1);
    w.SchemeBar().Schemes->setCurrentIndex(1);
    TSupport2D& s2d = *windows.Entry->Annot->Support2D;
    auto open = [&](int object) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = i == object;
        windows.Entry->SetSupport2DTag(object);
        windows.Entry->Annot->ShowSupport2D();
    };
    open(1);
    QTest::mouseClick(s2d.BitBtn[1], Qt::LeftButton);
    open(2);
    QTest::mouseClick(s2d.BitBtn[2], Qt::LeftButton);
    open(3);
    Type(s2d.Edit2, QStringLiteral("10,0"));
    QTest::mouseClick(s2d.BitBtn[13], Qt::LeftButton);
    QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    ASSERT_TRUE(ZapiszDane(store, path, windows.Links).Ok);
    w.hide();
    windows.Form1->hide();
}

TEST(RelativePath, AModelNamedRelativeToTheStartFolderIsComputed) {
    ASSERT_TRUE(QFileInfo(ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR))).isExecutable())
        << "the computation module is not built: the tests that run it depend on it";
    OwnHome home;
    test::App();
    ToolWindow::SlideMs = 0;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("models"));
    const QString absolute = QDir(dir.path()).absoluteFilePath("models/belka.klt");
    SaveBeam(absolute);
    if (HasFailure()) return;
    ASSERT_TRUE(test::WriteModel(dir.filePath("models/inny.klt")));

    WorkingDirectory started(dir.path());
    ModelStore store;
    ApplicationWindows windows{store, {QStringLiteral("models/belka.klt")}};
    Answers answers;
    windows.Links.Install(answers);
    windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
    windows.Start();
    ASSERT_TRUE(test::WaitFor([&] { return windows.Form2->isVisible() && store.Header.N == 3; }));
    // Every place the path is kept holds it whole.
    EXPECT_EQ(store.ModelFileName, absolute);
    EXPECT_EQ(windows.Form1->windowTitle(), absolute);
    EXPECT_EQ(windows.Form1->Recent()[0], absolute);

    TForm2& w = *windows.Form2;
    QTest::mouseClick(w.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_GT(store.Counters.NE, 0);
    w.ModelCommands().Compute->click(); // "Oblicz"
    ASSERT_TRUE(test::WaitFor([&] { return !windows.Run->Running(); }, 240000));
    ASSERT_TRUE(test::WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
        << answers.texts.join('\n').toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
    EXPECT_EQ(windows.Analysis->InputName(), QDir(dir.path()).absoluteFilePath("models/belka.ZIV"));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).absoluteFilePath("models/belka.WYN")));
    EXPECT_TRUE(windows.Palettes->Form14->isVisible());

    // Another model opened from the main window: the results' palettes and
    // the run's windows go with the model they belonged to.
    windows.Form1->AskModelFile = [] { return QStringLiteral("models/inny.klt"); };
    windows.Form1->Open1->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return store.Header.N == 1; }));
    EXPECT_EQ(store.ModelFileName, QDir(dir.path()).absoluteFilePath("models/inny.klt"));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != windows.Form1.get() && top != &w && !qobject_cast<QMenu*>(top))
            ADD_FAILURE() << top->objectName().toStdString() << " (" << top->windowTitle().toStdString()
                          << ") stays shown";
    w.hide();
    windows.Form1->hide();
}

} // namespace
