// The analysis settings as a user leaves them: the kind chosen on the
// ribbon is the one the analysis dialog opens on, and the kind, the
// dynamics steps and the nonlinear options chosen in the windows are there
// again when the program starts anew, and with every model opened or made
// anew in it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"

using namespace kelta;

namespace {

struct OwnHome {
    OwnHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

void TypeInto(QSpinBox* s, int value) {
    s->setFocus();
    s->selectAll();
    QTest::keyClicks(s, QString::number(value));
    QTest::keyClick(s, Qt::Key_Tab);
}

} // namespace

TEST(AnalysisSettingsWindows, TheDialogOpensOnTheRibbonsKindAndTheSettingsOutliveARestart) {
    test::App();
    OwnHome home;
    {
        ModelStore store;
        ApplicationWindows windows{store, {}};
        windows.Form1->Timer2->stop();
        TForm2& f2 = *windows.Form2;
        // "Dynamika nieliniowa" chosen on the ribbon with the keyboard.
        QComboBox* kinds = f2.AnalysisParameters().Kind;
        kinds->setFocus();
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(kinds, Qt::Key_Down);
        ASSERT_EQ(kinds->currentIndex(), NonlinearDynamics);
        windows.Form1->Obliczenia->trigger();
        TForm19& d = *windows.Form19;
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.Kind(), NonlinearDynamics);
        EXPECT_TRUE(d.KindButtons[NonlinearDynamics]->isChecked());
        EXPECT_EQ(d.Panels->currentIndex(), 2); // the dynamics panel
        TypeInto(d.SpinEdit8, 4000);
        ASSERT_EQ(d.SpinEdit8->value(), 4000);
        QTest::mouseClick(d.BitBtn5, Qt::LeftButton); // "Zamknij"

        // "Parametry NL": Newton-Raphson, a limit of 350, " STOP".
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        TPagesDlg& options = *windows.PagesDlg;
        ASSERT_TRUE(options.isVisible());
        auto* newton = options.findChild<QRadioButton*>("RadioGroup7:0");
        auto* stop = options.findChild<QCheckBox*>("CheckBox6");
        auto* limit = options.findChild<QSpinBox*>("SpinEdit7");
        ASSERT_TRUE(newton && stop && limit);
        QTest::mouseClick(newton, Qt::LeftButton, {}, QPoint(8, newton->height() / 2));
        QTest::mouseClick(stop, Qt::LeftButton, {}, QPoint(8, stop->height() / 2));
        TypeInto(limit, 350);
        QTest::mouseClick(options.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        ASSERT_EQ(store.Options.NonlinearIteration, 0);
        ASSERT_TRUE(store.Options.StopWhenExceeded);
        ASSERT_EQ(store.Options.NonlinearIterationLimit, 350);
        // The program ends: the profile and the settings are written.
        windows.Form1->WriteProfile();
    }
    // A fresh start reads them.
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    windows.Form1->LoadProfile();
    EXPECT_EQ(windows.Form2->AnalysisParameters().Kind->currentIndex(), NonlinearDynamics);
    TForm19& d = *windows.Form19;
    EXPECT_EQ(d.Kind(), NonlinearDynamics);
    EXPECT_EQ(d.SpinEdit8->value(), 4000);
    EXPECT_EQ(store.Options.NonlinearIteration, 0);
    EXPECT_TRUE(store.Options.StopWhenExceeded);
    EXPECT_EQ(store.Options.NonlinearIterationLimit, 350);
    // The options dialog shows them.
    TPagesDlg& options = *windows.PagesDlg;
    EXPECT_TRUE(options.findChild<QRadioButton*>("RadioGroup7:0")->isChecked());
    EXPECT_TRUE(options.findChild<QCheckBox*>("CheckBox6")->isChecked());
    EXPECT_EQ(options.findChild<QSpinBox*>("SpinEdit7")->value(), 350);
    // And the run is gathered from them: nonlinear dynamics, 4000 steps, -350.
    const RunPreparation r = [&] {
        AnalysisDialogValues v = d.Values();
        v.Input = "x.ZIV";
        v.Output = "x.WYN";
        return PrepareRun(v, store.Options, 1, 0);
    }();
    ASSERT_TRUE(r.Ready) << r.Message.toStdString();
    EXPECT_EQ(r.Parameters.I[2], 4000);
    EXPECT_EQ(r.Parameters.I[5], -350);

    // Another kind chosen for this run's model: a new model starts with the
    // kind kept, as the program started, not with the one chosen since.
    QComboBox* kinds = windows.Form2->AnalysisParameters().Kind;
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Home);
    ASSERT_EQ(kinds->currentIndex(), LinearStatics);
    windows.Form1->ShowUnitsForNewModel = [] {};
    windows.Form1->New1->trigger();
    EXPECT_EQ(kinds->currentIndex(), NonlinearDynamics);
    EXPECT_EQ(d.Kind(), NonlinearDynamics);
    windows.Form2->hide();
}
