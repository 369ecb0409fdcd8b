// A computation as the running program starts and watches it, with a fake
// module installed as "modul-264" in a folder of its own: what the user sees
// when it succeeds, fails, cannot start or is still running at the close.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/module_run.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"

using namespace kelta;

namespace {

const char* FakeModule = R"SH(#!/bin/sh
[ "$#" = 1 ] && [ "$(basename "$1")" = "AST1.TMP" ] || exit 9
echo "start $(basename "$PWD")"
echo "uwaga" >&2
echo "koniec"
case "$FAKE_MODE" in
  ok) printf 'wyniki' > "wynik.WYN"; printf '0\nOK\n' > error.tmp; exit 0 ;;
  warn) printf 'wyniki' > "wynik.WYN"; printf '0\nUwaga: kroków bez zbieżności przyjętych mimo to: 2\n' > error.tmp; exit 0 ;;
  code3) printf '3\nZa mało pamięci\n' > error.tmp; exit 3 ;;
  hang) exec sleep 60 ;;
esac
)SH";

// The main window's size and its buttons' places, once its layout has
// settled.
std::string Placement(TForm1& f1) {
    QCoreApplication::processEvents();
    auto at = [](const QWidget* w) { return QStringLiteral(" %1@%2,%3").arg(w->objectName()).arg(w->x()).arg(w->y()); };
    return (QStringLiteral("%1x%2").arg(f1.width()).arg(f1.height()) + at(f1.SpeedButton18) + at(f1.SpeedButton1))
        .toStdString();
}

struct AppFirst {
    AppFirst() { test::App(); }
};

struct LaunchTest : ::testing::Test, AppFirst {
    LaunchTest() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(messages);
        windows.ModuleFolder = programDir.path();
        QFile f(QDir(programDir.path()).absoluteFilePath("modul-264"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FakeModule);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(dir.path()).mkdir(QString::fromUtf8("obliczenia ćwiczenie"));
        folder = dir.filePath(QString::fromUtf8("obliczenia ćwiczenie"));
        input = folder + "/wynik.ZIV";
        output = folder + "/wynik.WYN";
        model = folder + "/wynik.klt";
        QFile in(input);
        EXPECT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("1\r\n");
        in.close();
        EXPECT_TRUE(test::WriteModel(model));
        // The results road stands in: it loads, as the real one does for a run's output.
        windows.Analysis->ResultsLoader = [this](ModelStore& s, int, const QString& name) {
            loaded << name;
            s.ResultsLoaded = 1;
        };
    }
    ~LaunchTest() override {
        if (windows.Run->Running()) windows.Run->Abandon();
    }
    bool RunFromDialog(const char* mode) {
        qputenv("FAKE_MODE", mode);
        windows.Form19->Edit1->setText(input);
        windows.Form19->Edit2->setText(output);
        windows.Form19->Uruchom_analizer();
        return windows.Run->Running();
    }
    bool Ended() {
        return test::WaitFor([this] { return !windows.Run->Running(); }, 20000);
    }

    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    QTemporaryDir programDir, dir;
    QString folder, input, output, model;
    QStringList loaded;
};

// The main window shows the run's progress and its stop button, then the
// outcome in its status bar, without changing its size (a window grown by
// them would stay so).
TEST_F(LaunchTest, ASuccessfulRunLoadsItsResultsAndNamesThemInTheMenu) {
    QGuiApplication::clipboard()->setText("schowek");
    windows.Form1->show();
    const std::string placement = Placement(*windows.Form1);
    ASSERT_TRUE(RunFromDialog("ok"));
    EXPECT_TRUE(windows.Form1->Label21->isVisibleTo(windows.Form1.get()));
    EXPECT_TRUE(windows.StopButton->isVisibleTo(windows.Form1.get()));
    EXPECT_EQ(Placement(*windows.Form1), placement) << "running";
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Placement(*windows.Form1), placement) << "ended";
    EXPECT_EQ(loaded, QStringList{output});
    EXPECT_EQ(windows.Form1->statusBar()->currentMessage(), " Analiza  OK");
    for (const char* name : {"Zbior1", "zbior2"}) {
        auto* item = windows.Form1->findChild<QAction*>(name);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->text(), output);
        EXPECT_TRUE(item->isVisible());
    }
    EXPECT_FALSE(windows.Form1->Label21->isVisibleTo(windows.Form1.get()));
    EXPECT_TRUE(messages.texts.isEmpty());
    // The module's lines reach the monitor in order although it stayed
    // closed, and the clipboard keeps what was put there.
    windows.Info1->Flush();
    const QString log = windows.Info1->Text();
    EXPECT_FALSE(windows.Info1->isVisible());
    EXPECT_TRUE(log.contains(QString::fromUtf8("Uruchomiono moduł obliczeniowy. \nDane:   => ") + input));
    const qsizetype start = log.indexOf(QString::fromUtf8("start obliczenia ćwiczenie"));
    EXPECT_GT(start, 0);
    EXPECT_GT(log.indexOf("koniec"), start);
    EXPECT_TRUE(log.contains("uwaga"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "schowek");
    EXPECT_FALSE(QFile::exists(folder + "/error.tmp"));
    windows.Form1->hide();
}

// Steps accepted without converging: the results are loaded, but the
// module's line replaces "Analiza OK" and is shown as a warning.
TEST_F(LaunchTest, ASuccessWithUnconvergedStepsIsShownAsAWarning) {
    ASSERT_TRUE(RunFromDialog("warn"));
    ASSERT_TRUE(Ended());
    const QString line = QString::fromUtf8("Uwaga: kroków bez zbieżności przyjętych mimo to: 2");
    EXPECT_EQ(loaded, QStringList{output});
    EXPECT_EQ(windows.Form1->statusBar()->currentMessage(), line);
    EXPECT_EQ(messages.texts, QStringList{line});
}

// The main window's status line tells the outcome of the last run or read,
// never an earlier one's, in each language: a run that succeeds but whose
// results cannot be read says the refusal (not "Analiza OK"); a run whose
// results load says "Analiza OK", which a model file refused by "Otwórz..."
// (clicked in the menu) then replaces.
TEST_F(LaunchTest, TheStatusLineTellsTheLastOutcomeNotAnEarlierOne) {
    TForm1& f1 = *windows.Form1;
    f1.show();
    QFile damaged(folder + "/zepsuty.klt");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest model");
    damaged.close();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        store.Language = language;
        const QString ok = language == 1 ? " Analysis  OK" : " Analiza  OK";
        // The real results road: the fake module's output is no results file.
        windows.Analysis->ResultsLoader = [this](ModelStore& s, int bez, const QString& name) {
            windows.LoadResults(s, bez, name);
        };
        messages.texts.clear();
        ASSERT_TRUE(RunFromDialog("ok"));
        ASSERT_TRUE(Ended());
        EXPECT_EQ(store.ResultsLoaded, 0);
        const QString refusal = MessageText(12, language);
        EXPECT_TRUE(messages.texts.contains(refusal)) << messages.texts.join('|').toStdString();
        EXPECT_NE(f1.statusBar()->currentMessage(), ok);
        EXPECT_EQ(f1.statusBar()->currentMessage(), refusal);

        // Results that load: "Analiza OK".
        windows.Analysis->ResultsLoader = [this](ModelStore& s, int, const QString& name) {
            loaded << name;
            s.ResultsLoaded = 1;
        };
        ASSERT_TRUE(RunFromDialog("ok"));
        ASSERT_TRUE(Ended());
        EXPECT_EQ(f1.statusBar()->currentMessage(), ok);
        store.ResultsLoaded = 0;
        // "&Plik" > "&Otwórz..." on a file that is no model: refused.
        f1.AskModelFile = [&] { return damaged.fileName(); };
        messages.texts.clear();
        QMenuBar* bar = f1.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f1.File1->menuAction()).center());
        ASSERT_TRUE(test::WaitFor([&] { return f1.File1->isVisible(); }));
        QTest::mouseClick(f1.File1, Qt::LeftButton, {}, f1.File1->actionGeometry(f1.Open1).center());
        ASSERT_TRUE(test::WaitFor([&] { return !messages.texts.isEmpty(); }));
        EXPECT_NE(f1.statusBar()->currentMessage(), ok);
        EXPECT_TRUE(f1.statusBar()->currentMessage().contains(QFileInfo(damaged.fileName()).fileName()))
            << f1.statusBar()->currentMessage().toStdString();
    }
    f1.hide();
}

TEST_F(LaunchTest, AFailureShowsTheModulesMessageAndReturnsToTheModel) {
    ASSERT_TRUE(RunFromDialog("code3"));
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8("ERROR: Za mało pamięci")});
    EXPECT_EQ(windows.Form1->statusBar()->currentMessage(), QString::fromUtf8("Za mało pamięci"));
    EXPECT_EQ(windows.Form1->ModelPath(), model);
}

TEST_F(LaunchTest, AModuleThatCannotStartIsRefusedAndTheModelShownAgain) {
    windows.ModuleFolder = dir.filePath("brak");
    windows.Analysis->SetAnalysisInputName(input);
    windows.Form1->SetModelPath(QString());
    windows.LaunchModule(store);
    EXPECT_FALSE(windows.Run->Running());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(
        messages.texts[0].startsWith(QString::fromUtf8("Nie można uruchomić bloku obliczeniowego !")));
    EXPECT_EQ(windows.Form1->ModelPath(), model);
    EXPECT_EQ(store.Header.N, 1); // the model was read again
}

TEST_F(LaunchTest, ClosingWhileTheModuleRunsAsksFirst) {
    windows.Form1->show();
    ASSERT_TRUE(RunFromDialog("hang"));
    messages.answer = mrNo;
    windows.Form1->Exit1Click();
    EXPECT_TRUE(windows.Form1->isVisible());
    EXPECT_TRUE(windows.Run->Running());
    EXPECT_EQ(messages.texts,
              QStringList{QString::fromUtf8("Obliczenia trwają. Przerwać je i zamknąć program?")});
    // Yes ends the module at once, and no failure is reported on the way out.
    messages.answer = mrYes;
    EXPECT_TRUE(windows.Links.Get<AnalysisWindows>().MayClose());
    EXPECT_FALSE(windows.Run->Running());
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_FALSE(QFile::exists(ParameterFilePath()));
    windows.Form1->hide();
}

} // namespace

namespace {

// Every tick of the main window's one-second timer: the start picture and
// the calendar take turns, and the model window shows the free memory. The
// turns move nothing: the main window keeps its size (the calendar is
// taller than the picture) and its buttons their places.
TEST_F(LaunchTest, TheWatchTickAlternatesThePictureAndTheCalendar) {
    TForm1& f1 = *windows.Form1;
    // The test gives the ticks itself: the running timer would add one of its
    // own whenever the test takes more than its second (a loaded machine).
    ASSERT_TRUE(f1.Timer1);
    f1.Timer1->stop();
    f1.show();
    ASSERT_TRUE(windows.Image1 && windows.Calendar1 && windows.Label74);
    auto placement = [&f1] { return Placement(f1); };
    const std::string start = placement();
    const bool picture = windows.Image1->isVisible();
    windows.Timer1Timer();
    EXPECT_NE(windows.Image1->isVisible(), picture);
    EXPECT_NE(windows.Calendar1->isVisible(), windows.Image1->isVisible());
    EXPECT_EQ(placement(), start) << "calendar shown";
    windows.Timer1Timer();
    EXPECT_EQ(windows.Image1->isVisible(), picture);
    EXPECT_EQ(placement(), start) << "picture shown again";
    EXPECT_TRUE(windows.Label74->text().startsWith("Free MEMx32 = "));
    EXPECT_TRUE(windows.Label74->text().endsWith(" MB"));
    windows.Form1->hide();
    f1.Timer1->start();
}

} // namespace
