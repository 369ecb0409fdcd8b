// Nonlinear dynamics through the analysis dialog, with the computation
// module built beside the program: the frame, its columns with P-Delta,
// computed by Newmark's method with equilibrium iterations, loads its
// displacement, velocity and acceleration sets, is animated set by set and
// charted over time at a node.

#include <gtest/gtest.h>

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
#include "analysis/text_results.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app/wiring_animation.h"
#include "app_fixture.h"
#include "app_session.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "dynamics_session.h"
#include "editor/ui/model_window.h"
#include "results/scheme_switch.h"
#include "results/ui/animation_windows.h"
#include "results/ui/chart_window.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

using test::ReadBytes;

struct ModuleNonlinearDynamics : test::DynamicsSession {
    ModuleNonlinearDynamics() {
        // The portal frame of the golden input, its two columns (elements 1
        // and 3) naming the one nonlinear entry, "P-Delta" (kind 4).
        QByteArray text = ReadBytes(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/frame.ZIV"));
        for (const char* column : {"    1          2          0", "    3          2          0"}) {
            QByteArray named = column;
            named.chop(1);
            named += '1';
            EXPECT_TRUE(text.contains(column));
            text.replace(column, named);
        }
        const qsizetype last = text.lastIndexOf("    0");
        EXPECT_GT(last, 0);
        text.truncate(last);
        text += "    1\r\n    1      4  ";
        for (int c = 0; c < 10; ++c)
            text += " 0.00000E+0000  ";
        text += "\r\n";
        QFile f(input);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
    }
    ~ModuleNonlinearDynamics() override {
        if (windows.Run->Running()) windows.Run->Abandon();
        windows.OpenResults->Close();
    }
};

} // namespace

TEST_F(ModuleNonlinearDynamics, NewmarkRunLoadsAnimatesAndCharts) {
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    ChooseNewmark(3, 40, 10, "0,005"); // "DYNAMIKA NIELINIOWA", every tenth step written
    TForm19& d = *windows.Form19;
    d.Edit1->setText(input);
    d.Edit2->setText(output);
    // A model in N and mm: the monitor names the energies' unit so.
    store.Units.ForceUnit = 0;
    store.Units.LengthUnit = 0;
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([this] { return !windows.Run->Running(); }, 240000));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    windows.Info1->Flush();
    const QString log = windows.Info1->Text();
    EXPECT_GE(log.count(QString::fromUtf8("[N·mm]")), 4) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("force × length")) ||
                 log.contains(QStringLiteral("długość modelu")));

    // The module computed the nonlinear kind: Newmark (4) with iterations.
    const ResultsFileInfo& info = windows.OpenResults->Info();
    EXPECT_EQ(info.RunIntegers[1], 4);
    EXPECT_GT(info.RunIntegers[12], 0);
    EXPECT_EQ(info.Sets, 4);
    EXPECT_EQ(info.VelocitySets, 4);
    EXPECT_EQ(info.AccelerationSets, 4);
    ASSERT_EQ(info.SetNames.size(), 4u);
    EXPECT_EQ(info.SetNames[1], " t = 0.1 s");
    const QByteArray text = ReadBytes(output);
    ASSERT_NE(text.indexOf("NONLINEAR DYNAMICS - NEWMARK"), -1);
    TextResultsReader reader(text.constData(), size_t(text.size()));
    const TextResultsHead& head = reader.ReadHead();
    std::vector<float> written(size_t(head.NN()) * 6);

    // Charted: the X displacement of node 2 over time, each set at its time.
    windows.Form2->resize(1000, 700);
    const int node = 2;
    ASSERT_TRUE(ChartNodeOverTime(node));
    const TDataWykres& t = windows.ResultView->ChartData;
    ASSERT_EQ(t.IleData, 4);
    float largest = 0;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(t.At(0, i), i * 10 * 0.005, 1e-6) << i;
        reader.ReadNodeSet(NodeFamily::Displacements, i - 1, written.data());
        EXPECT_EQ(t.At(1, i), written[size_t(node - 1) * 6]) << i;
        largest = std::max(largest, std::fabs(written[size_t(node - 1) * 6]));
    }
    EXPECT_GT(largest, 0); // the wind load sways the frame
    windows.Form3->close();

    // Animated set by set ("AnimS"): one frame a set, each drawn with its
    // set's values.
    AnimationWiring& anim = *windows.Animations;
    store.Options.AnimationRepeats = 1;
    store.Options.AnimationDelayMs = 0;
    windows.ResultView->SchemeMax = info.Sets;
    windows.Form2->Side().Scheme->setRange(1, info.Sets);
    windows.Form2->Side().Scheme->setValue(1);
    ZmianaSchematuSilent(store, *windows.OpenResults, *windows.ResultView, 1, windows.Links);
    std::vector<float> shown;
    QObject::connect(&anim.Timer, &QTimer::timeout, windows.Form2.get(), [&] {
        if (anim.Run.CapturedFrames() > int(shown.size())) shown.push_back(store.Mesh(node).ShownResults[0]);
    });
    TForm14& f14 = *windows.Palettes->Form14;
    f14.Form14Rozwin();
    QTest::mouseClick(f14.SpeedButton11, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!anim.Run.Running(), 20000);
    EXPECT_EQ(anim.Run.CapturedFrames(), 4);
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        reader.ReadNodeSet(NodeFamily::Displacements, i - 1, written.data());
        EXPECT_EQ(shown[size_t(i - 1)], written[size_t(node - 1) * 6]) << i;
    }
    windows.Form2->hide();
}
