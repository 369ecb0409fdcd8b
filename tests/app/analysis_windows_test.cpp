// The analysis dialog and the monitor as windows: the kind buttons and their
// panels, the input's pre-read and the refusals of "Oblicz", and the
// monitor's log, captions and saving.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/file_dialogs.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "view/repaint.h"

using namespace kelta;

namespace {

struct AppFirst {
    AppFirst() { test::App(); }
};

struct DialogTest : ::testing::Test, AppFirst {
    DialogTest() {
        d.Information = [this](const QString& t) { messages << t; };
        d.Launch = [this](const QString& in, const QString& out, const RunParameters& p) {
            launches << in + " -> " + out;
            parameters = p;
            return true;
        };
    }
    QString File(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    ModelStore store;
    TForm19 d{store};
    QTemporaryDir dir;
    QStringList messages, launches;
    RunParameters parameters;
};

TEST_F(DialogTest, KindButtonsShowTheirPanelsAndTheModalAlgorithm) {
    int told = -1;
    d.KindChanged = [&](int k) { told = k; };
    d.KindButtons[2]->click();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(d.Panels->currentIndex(), 2);
    ASSERT_EQ(d.RadioGroup2->Items().size(), 3);
    EXPECT_EQ(d.Label7->text(), QString::fromUtf8("Metoda Różnic Centralnych"));
    // The third algorithm: modal analysis with its own fields and defaults.
    d.RadioGroup2->SetItemIndex(2);
    d.RadioGroup2Click();
    EXPECT_EQ(d.Label7->text(), "Analiza modalna");
    EXPECT_FALSE(d.SpinEdit10->isHidden());
    EXPECT_EQ(d.Edit6->text(), "0,00001");
    // Nonlinear dynamics offers two; the modal choice falls on the last.
    d.PressKind(3);
    EXPECT_EQ(d.RadioGroup2->Items().size(), 2);
    EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
    EXPECT_EQ(d.Kind(), 3);
    store.Language = 1;
    d.FormActivate();
    EXPECT_EQ(d.KindButtons[4]->text(), "EIGENPROBLEM");
    EXPECT_EQ(d.BitBtn2->text(), "Input file");
}

TEST_F(DialogTest, ASapFileIsPreReadForItsFormatOnlyAndRefusedByOblicz) {
    store.Counters.NN = 12;
    store.Counters.TypeCount = 2;
    store.Counters.NLS = 1;
    const QString sap = File("rama sap.ZIV", "    2\r\n  500    7    3\r\n");
    d.AskInputFile = [&] { return sap; };
    d.Zbior_danych();
    EXPECT_EQ(d.Edit1->text(), sap);
    EXPECT_EQ(d.Edit2->text(), dir.filePath("rama sap.WYN"));
    EXPECT_EQ(store.Settings.SolverFormatFlag, 2);
    EXPECT_EQ(store.Counters.NN, 12);
    EXPECT_EQ(store.Counters.TypeCount, 2);
    EXPECT_EQ(store.Counters.NLS, 1);
    d.show();
    d.Uruchom_analizer();
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Zbiór danych nie jest w formacie modułu obliczeniowego.")});
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DialogTest, ObliczHandsTheRunToTheLaunchOrRefuses) {
    d.Edit1->setText(File("dane.ZIV", "    1\r\n"));
    d.Edit2->setText(dir.filePath("dane.WYN"));
    d.PressKind(Eigenproblem);
    d.SpinEdit7->setValue(4);
    d.Uruchom_analizer();
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0], dir.filePath("dane.ZIV") + " -> " + dir.filePath("dane.WYN"));
    EXPECT_EQ(parameters.I[0], 1);
    EXPECT_EQ(parameters.I[8], 4);

    // A real that does not convert: its edit turns silver, nothing starts,
    // and the message names the field.
    d.Edit4->setText("0,000x1");
    EXPECT_FALSE(d.Edit4->styleSheet().isEmpty());
    d.Uruchom_analizer();
    EXPECT_EQ(messages.back(),
              QString::fromUtf8("Błąd w parametrach !\nDokladnosc iteracji = „0,000x1”: to nie jest liczba."));
    EXPECT_EQ(launches.size(), 1);

    // A number the run cannot hold, typed in: refused in the same way.
    d.PressKind(LinearDynamics);
    d.LabeledEdit1->clear();
    QTest::keyClicks(d.LabeledEdit1, "1e39");
    EXPECT_FALSE(d.LabeledEdit1->styleSheet().isEmpty());
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(messages.back().startsWith(
        QString::fromUtf8("Błąd w parametrach !\nKrok calkowania = „1e39”: poza zakresem liczb programu")))
        << messages.back().toStdString();
    EXPECT_EQ(launches.size(), 1);
    d.LabeledEdit1->setText("0,001");
    d.PressKind(Eigenproblem);

    // One run at a time, refused before anything is written.
    d.Edit4->setText("0,00001");
    d.ModuleBusy = [] { return true; };
    d.Uruchom_analizer();
    EXPECT_EQ(messages.back(), QString::fromUtf8("Moduł obliczeniowy już pracuje."));
    EXPECT_EQ(launches.size(), 1);
}

TEST(MonitorWindow, LinesReachTheTextInOrderWhileClosed) {
    test::App();
    ModelStore store;
    Tinfo1 monitor(store);
    EXPECT_EQ(monitor.windowTitle(), "KELTA - Monitor");
    EXPECT_EQ(monitor.BitBtn1->text(), "&Zamknij");
    for (int k = 1; k <= 5; ++k) monitor.AppendLine(QStringLiteral("wiersz %1").arg(k));
    EXPECT_TRUE(test::WaitFor([&] { return !monitor.Pending(); }));
    EXPECT_EQ(monitor.Text(), "wiersz 1\nwiersz 2\nwiersz 3\nwiersz 4\nwiersz 5");
    EXPECT_FALSE(monitor.Modified());
    monitor.AppendLine(QString::fromUtf8("żółć"));
    monitor.Flush();
    EXPECT_TRUE(monitor.Text().endsWith(QString::fromUtf8("wiersz 5\nżółć")));
    // A long log goes in over several turns of the event loop, every line
    // whole and in order, empty lines too.
    QStringList log;
    for (int k = 1; k <= 3000; ++k) log << (k == 1500 ? QString() : QStringLiteral("krok %1 residuum 1.0E-0005").arg(k));
    for (const QString& l : log) monitor.AppendLine(l);
    EXPECT_TRUE(monitor.Pending());
    EXPECT_TRUE(test::WaitFor([&] { return !monitor.Pending(); }, 20000));
    const QStringList all = monitor.Text().split('\n');
    ASSERT_EQ(all.size(), 6 + 3000);
    EXPECT_EQ(all.mid(6), log);
    store.Language = 1;
    monitor.ApplyCaptions();
    EXPECT_EQ(monitor.FileSaveItem->text(), "&Save");
    EXPECT_EQ(monitor.FileNewItem->toolTip(), "New");
}

TEST(MonitorWindow, SaveAfterNewAsksForANameAndARefusedOverwriteKeepsTheOldOne) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    Tinfo1 monitor(store);
    const QString first = dir.filePath("log.txt");
    QString asked = first;
    int asks = 0;
    monitor.AskSaveName = [&] { return ++asks, asked; };
    monitor.FileNew();
    monitor.AppendLine(QString::fromUtf8("Liczba węzłów 4"));
    monitor.Flush();
    monitor.FileSave();
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(monitor.FileName(), first);
    QFile saved(first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QString::fromUtf8("Liczba węzłów 4").toUtf8());

    const QString other = dir.filePath("inny.txt");
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("stary");
    o.close();
    asked = other;
    for (int answer : {7, 2}) {
        monitor.AskYesNoCancel = [answer](const QString&) { return answer; };
        monitor.FileSaveAs();
        EXPECT_EQ(monitor.FileName(), first);
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        EXPECT_EQ(o.readAll(), "stary");
        o.close();
    }
}

// A file opened with the read-only box ticked cannot be edited by the user,
// yet the program's lines still reach it; an open without the box lifts it.
TEST(MonitorWindow, ReadOnlyOpenKeepsTheUserOutButNotTheLog) {
    test::App();
    QTemporaryDir dir;
    ModelStore store;
    Tinfo1 monitor(store);
    const QString path = dir.filePath(QString::fromUtf8("dziennik ł.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString::fromUtf8("stary wiersz").toUtf8());
    f.close();
    for (bool readOnly : {true, false, true}) {
        monitor.AskOpenName = [&] { return OpenChoice{path, readOnly}; };
        monitor.FileOpen();
        EXPECT_EQ(monitor.FileName(), path);
        EXPECT_EQ(monitor.ReadOnly(), readOnly);
        EXPECT_EQ(monitor.RichEdit1->isReadOnly(), readOnly);
        EXPECT_EQ(monitor.Text(), QString::fromUtf8("stary wiersz"));
    }
    monitor.AppendLine(QStringLiteral("=>"));
    monitor.Flush();
    EXPECT_EQ(monitor.Text(), QString::fromUtf8("stary wiersz\n=>"));
    // Cancelling the dialog changes nothing.
    monitor.AskOpenName = [] { return OpenChoice{}; };
    monitor.FileOpen();
    EXPECT_TRUE(monitor.ReadOnly());
    EXPECT_EQ(monitor.FileName(), path);
}

// The open dialog of the text windows carries the read-only box and tells
// whether it was ticked.
TEST(MonitorWindow, OpenDialogReportsItsReadOnlyBox) {
    test::App();
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (bool tick : {true, false}) {
        QString boxText;
        // The dialog is answered once it is shown, which on a busy machine
        // can take longer than one turn of a timer; it is always closed, so
        // a missing box fails the test instead of leaving the dialog open.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            answer.stop();
            auto* box = d->findChild<QCheckBox*>(QStringLiteral("ReadOnlyBox"));
            if (!box) {
                ADD_FAILURE() << "no read-only box";
                static_cast<QDialog*>(d)->reject();
                return;
            }
            boxText = box->text();
            box->setChecked(tick);
            d->selectFile(path);
            static_cast<QDialog*>(d)->accept();
        });
        answer.start();
        const OpenChoice c = AskOpenFileNameReadOnly(nullptr, QStringLiteral("Otwórz"), dir.path(),
                                                     QStringLiteral("All Files (*.*) (*)"), 0);
        EXPECT_EQ(c.Path, path);
        EXPECT_EQ(c.ReadOnly, tick);
        EXPECT_EQ(boxText, QString::fromUtf8("Otwórz tylko do odczytu"));
    }
}

// Closing the monitor sets the Tag of the model window's "Odśwież" to 0,
// whatever it held: suspended, or waiting for the first paint.
TEST(MonitorWindow, ClosingReleasesTheRefreshButtonsTag) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    ASSERT_EQ(windows.Info1->RefreshGate, &windows.Form2->Gate);
    for (int tag : {1, -1, 3}) {
        windows.Form2->Gate.Tag = tag;
        windows.Info1->show();
        windows.Info1->close();
        EXPECT_EQ(windows.Form2->Gate.Tag, 0);
    }
}

} // namespace
