// Linear dynamics and response spectra through the analysis dialog, with the
// computation module built beside the program: the frame computed by
// Newmark's method loads with its velocity and acceleration sets, a
// spectral run gives the seven spectrum charts their points, and a time
// function whose times go back is refused with the model and the earlier
// results left as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/results_loading.h"
#include "analysis/text_results.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "app_session.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "dynamics_session.h"
#include "editor/ui/model_window.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

using test::ReadBytes;

struct ModuleDynamics : test::DynamicsSession {
    ModuleDynamics() {
        EXPECT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/frame.ZIV"), input));
    }
};

} // namespace

TEST_F(ModuleDynamics, NewmarkRunLoadsItsVelocitiesAndAccelerations) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    ChooseNewmark(2, 40, 10, "0,005"); // "DYNAMIKA LINIOWA", every tenth step written
    ASSERT_TRUE(Compute(2, input, output));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    const ResultsFileInfo& info = windows.OpenResults->Info();
    EXPECT_EQ(info.Sets, 4);
    EXPECT_EQ(info.VelocitySets, 4);
    EXPECT_EQ(info.AccelerationSets, 4);
    ASSERT_EQ(info.SetNames.size(), 4u);
    EXPECT_EQ(info.SetNames[1], " t = 0.1 s");
    // The velocity and acceleration sets the view reads are the module's.
    const QByteArray text = ReadBytes(output);
    TextResultsReader reader(text.constData(), size_t(text.size()));
    const TextResultsHead& head = reader.ReadHead();
    for (NodeFamily family : {NodeFamily::Velocities, NodeFamily::Accelerations}) {
        std::vector<float> written(size_t(head.NN()) * 6), shown;
        reader.ReadNodeSet(family, 3, written.data());
        ASSERT_TRUE(windows.OpenResults->ReadNodeSet(family, 4, shown));
        float largest = 0;
        for (size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(shown[i], written[i]) << i;
            largest = std::max(largest, std::fabs(written[i]));
        }
        EXPECT_GT(largest, 0); // the wind load moves the frame
    }
}

// A chart over time picked on a node: each stored set sits at
// the time the module wrote it, steps 10, 20, 30 and 40 of 0.005 s, with
// the node's value of that set.
TEST_F(ModuleDynamics, TimeHistoryChartPutsEachSetAtItsTime) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    ChooseNewmark(2, 40, 10, "0,005"); // "DYNAMIKA LINIOWA", every tenth step written
    ASSERT_TRUE(Compute(2, input, output));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    ASSERT_EQ(windows.OpenResults->Info().Sets, 4);

    // The X displacement of node 2, picked in the chart-over-schemes mode.
    const int node = 2;
    ASSERT_TRUE(ChartNodeOverTime(node));
    const TDataWykres& t = windows.ResultView->ChartData;
    ASSERT_EQ(t.IleData, 4);
    ASSERT_EQ(t.Numer[1], QString::fromUtf8("Węzeł %1").arg(node));
    const QByteArray text = ReadBytes(output);
    TextResultsReader reader(text.constData(), size_t(text.size()));
    const TextResultsHead& head = reader.ReadHead();
    std::vector<float> written(size_t(head.NN()) * 6);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(t.At(0, i), i * 10 * 0.005, 1e-6) << i;
        reader.ReadNodeSet(NodeFamily::Displacements, i - 1, written.data());
        EXPECT_EQ(t.At(1, i), written[size_t(node - 1) * 6]) << i;
    }
    windows.Form3->close();
    windows.Form2->hide();
}

TEST_F(ModuleDynamics, SpectralRunFillsTheSpectrumCharts) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    const QString accelerogram = dir.filePath("akcelerogram.txt");
    {
        QFile f(accelerogram);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i <= 1000; ++i)
            f.write(QByteArray::number(0.01 * i, 'f', 2) + " " +
                    QByteArray::number(std::sin(0.37 * i) * 0.3, 'f', 5) + "\n");
    }
    TForm19& d = *windows.Form19;
    QTest::mouseClick(d.KindButtons[5], Qt::LeftButton); // "ANALIZA SPEKTRALNA"
    d.SpinEditT[0]->setValue(20);                        // from 20 ms
    d.SpinEditT[1]->setValue(2000);                      // to 2 s
    d.SpinEditT[2]->setValue(20);                        // in steps of 20 ms
    d.SpinEditT[3]->setValue(50);                        // 5 % damping
    d.Edit3->setText("9,81");
    // A spectral run has no model beside its results: loaded without one.
    messages.answer = mrYes;
    ASSERT_TRUE(Compute(5, accelerogram, dir.filePath("akcelerogram.WYN")));
    // The question names the model file it did not find.
    ASSERT_EQ(messages.texts, QStringList{QString::fromUtf8("Brak zbioru danych: %1. Czy kontynuować?")
                                              .arg(dir.filePath("akcelerogram.KLT"))});
    const QString results = dir.filePath("akcelerogram.WYN");
    const std::array<float, 7> reals = windows.OpenResults->Info().RunReals;
    for (int chart = 1; chart <= 7; ++chart) {
        const std::vector<QPointF> points = SpektrumPokazGrafike(results, reals, chart);
        ASSERT_EQ(points.size(), 100u) << chart;
        EXPECT_NEAR(points.front().x(), 0.02, 1e-9);
        EXPECT_NEAR(points.back().x(), 2.0, 1e-9);
        for (const QPointF& p : points)
            EXPECT_GT(p.y(), 0) << chart;
    }
}

TEST_F(ModuleDynamics, TimesThatGoBackAreRefusedLeavingTheResults) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    TForm19& d = *windows.Form19;
    QTest::mouseClick(d.KindButtons[2], Qt::LeftButton);
    d.SpinEdit8->setValue(20);
    d.SpinEdit9->setValue(10);
    ASSERT_TRUE(Compute(2, input, output));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    const QByteArray results = ReadBytes(output), binary = ReadBytes(dir.filePath("rama.BIT")),
                     model = ReadBytes(dir.filePath("rama.klt"));
    ASSERT_FALSE(results.isEmpty());
    // Scheme 2's time function runs 0, 1.5, 1.0: its third row goes back.
    QByteArray damaged = ReadBytes(input);
    damaged.replace("    0.500000  2.00000E+0000", "    1.500000  2.00000E+0000");
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
    }
    ASSERT_TRUE(Compute(2, input, output));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8("ERROR: "))) << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8("wierszu 3")))
        << messages.texts[0].toStdString();
    EXPECT_EQ(ReadBytes(output), results);
    EXPECT_EQ(ReadBytes(dir.filePath("rama.BIT")), binary);
    EXPECT_EQ(ReadBytes(dir.filePath("rama.klt")), model);
}

// A long run (a million Newmark steps, each written) stopped with the
// program's "Przerwij" while the module writes: the module's log named its
// temporary results file first, and the program removes it, since the
// module killed cannot. Nothing is left beside the input but the model.
TEST_F(ModuleDynamics, AStoppedRunLeavesNoPartialResults) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    ChooseNewmark(2, 1000000, 1, "0,0001");
    TForm19& d = *windows.Form19;
    d.Edit1->setText(input);
    d.Edit2->setText(output);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(windows.Run->Running()) << messages.texts.join('\n').toStdString();
    auto partial = [this] {
        return QDir(dir.path()).entryList({QStringLiteral(".modul264-*.part")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_TRUE(test::WaitFor(
        [&] { return !partial().isEmpty() && QFileInfo(dir.filePath(partial()[0])).size() > 0; }, 120000));
    ASSERT_TRUE(windows.StopButton->isVisibleTo(windows.Form1.get()));
    QTest::mouseClick(windows.StopButton, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([this] { return !windows.Run->Running(); }, 20000));
    EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8("Obliczenia przerwano")});
    EXPECT_TRUE(partial().isEmpty()) << partial().join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QFile::exists(dir.filePath("error.tmp")));
    windows.Info1->Flush();
    EXPECT_TRUE(windows.Info1->Text().contains(QString::fromUtf8("Zbiór tymczasowy wyników: ") +
                                               QFileInfo(output).path() + "/.modul264-"));
}
