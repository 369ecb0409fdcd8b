// The 3D frame of data/frame.dan read with "Plik wsadowy", given its beams,
// supports and loads in the command window, saved under a name and
// computed by the computation module: the model is 3D as its geometry is,
// and the vertical reactions sum to the load. A model set to "Model 2D" in
// the units window is asked about before it computes: Cancel computes
// nothing, Yes makes it 3D and computes it right.

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <tuple>

#include "core/element_types.h"
#include "core/model_file.h"
#include "entry/ui/type_window.h"
#include "register/ui/units_window.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr double P = 10; // kN down at each of the two free corners

// Questions answered Yes, except the 2D model's, answered as set; every
// text kept.
struct RunAnswers : SilentMessagePresenter {
    QStringList texts, planeQuestions;
    int32_t plane = mrYes;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        if (text.startsWith(QString::fromUtf8("Model jest płaski"))) {
            planeQuestions << text;
            return plane;
        }
        return (b & (mbYes | mbNo)) ? mrYes : mrOk;
    }
};

struct ImportedFrame : ::testing::Test {
    Program p{"Rama3D"};
    ModelStore& store = p.store;
    RunAnswers answers;

    // The view turned by a drag in the Rotate mode, so that the columns'
    // ends do not fall on one pixel.
    void Turn() {
        p.windows.Form1->UstawTryb(kelta::Rotate);
        DragBox(p.area, QPoint(200, 200), QPoint(260, 240));
        p.windows.Form1->UstawTryb(kelta::Select);
    }
    // Points clicked in the Select mode with the points' filter, the first
    // alone, the others with Shift.
    void SelectPoints(std::initializer_list<int> objects) {
        TForm7& commands = *p.windows.Entry->Form7;
        ClickCentre(commands.RadioGroup1->button(1));
        bool first = true;
        for (int o : objects) {
            QPoint at;
            p.windows.View->View.XYZ(store.Obj(o).Point, at);
            const auto keys = first ? Qt::NoModifier : Qt::ShiftModifier;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), p.area->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::NoButton, keys);
            QCoreApplication::sendEvent(p.area, &move);
            for (auto [type, button, held] :
                 {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
                QMouseEvent e(type, QPointF(at), p.area->mapToGlobal(QPointF(at)), button, held, keys);
                QCoreApplication::sendEvent(p.area, &e);
            }
            first = false;
        }
        for (int i = 1; i <= store.Header.N; ++i)
            ASSERT_EQ(store.Obj(i).Selected != 0,
                      std::find(objects.begin(), objects.end(), i) != objects.end())
                << "object " << i;
    }

    // "Plik wsadowy" on data/frame.dan; the lines made BEAM-3D of steel and
    // a tube; the feet (points 1 and 4) held in X, Y and every turn, and
    // carried vertically by a reaction spring; the free corners (points 5
    // and 6) loaded by P down in scheme 1; "Zapisz" under a name.
    void ImportAndPrepare() {
        p.windows.Links.Install(answers);
        p.Show();
        const QString batch = p.dir.filePath("frame.dan");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
        p.windows.Form1->AskBatchFile = [batch] { return batch; };
        p.windows.Form1->PlikWsadowy->trigger();
        ASSERT_EQ(p.windows.Form2->windowTitle(), "Noname1.klt") << answers.texts.join('|').toStdString();
        ASSERT_EQ(PointObjectAt(store, 0, 4, 3.5f), 5);
        ASSERT_EQ(PointObjectAt(store, 6, 4, 3.5f), 6);
        ASSERT_EQ(PointObjectAt(store, 0, 0, 0), 1);
        ASSERT_EQ(PointObjectAt(store, 6, 0, 0), 4);

        Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
        Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
        Entry(store, 4, 1, {"Utw", "Yes", "Yes", "No", "Yes", "Yes", "Yes"});
        Entry(store, 4, 2, {"R", "0", "0", "-1", "No"});
        Entry(store, 3, 1, {"P", "1", "-10", "z"});
        p.OpenAndCloseRegister();
        p.PickScheme(1);

        p.OpenAttachCommand();
        TForm7& c = *p.windows.Entry->Form7;
        p.SelectAll(2);
        QTest::mouseClick(c.BitBtn3, Qt::LeftButton);
        TForm10& types = *p.windows.Entry->Form10;
        QTimer::singleShot(0, &types, [&] {
            QTest::mouseClick(types.Panel[3], Qt::LeftButton); // beam
            QTest::mouseClick(types.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(c.BitBtn4, Qt::LeftButton);
        for (int i = 7; i <= 12; ++i)
            ASSERT_EQ(store.Obj(i).ElementType, 2) << i; // BEAM-3D
        p.Attach(c.BitBtn3, "Stal");
        p.Attach(c.BitBtn7, "Rura");
        Turn();
        ASSERT_NO_FATAL_FAILURE(SelectPoints({1, 4}));
        p.Attach(c.BitBtn8, "Utw");
        p.Attach(c.BitBtn8, "R");
        ASSERT_NO_FATAL_FAILURE(SelectPoints({5, 6}));
        p.Attach(c.BitBtn6, "P");

        p.windows.Form2->AskSaveName = [this] { return p.model; };
        ASSERT_TRUE(p.windows.Form2->SaveModel());
    }

    // The vertical reactions: the axial forces of the reaction springs.
    void ExpectReactionsCarryTheLoad() {
        double sum = 0;
        int springs = 0;
        for (int e = 1; e <= store.Counters.NE; ++e) {
            if (!store.HasMeshRecord(e) || store.Mesh(e).Type != BoundarySpringType) continue;
            std::array<float, 144> block{};
            ASSERT_TRUE(p.windows.OpenResults->ReadElementBlock(1, e, false, block));
            sum += block[0];
            ++springs;
        }
        EXPECT_EQ(springs, 2);
        EXPECT_NEAR(std::fabs(sum), 2 * P, 1e-3 * 2 * P);
    }
};

} // namespace

TEST_F(ImportedFrame, IsThreeDimensionalAndItsReactionsCarryTheLoad) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    ASSERT_NO_FATAL_FAILURE(ImportAndPrepare());
    EXPECT_EQ(store.Units.Model3D, 1); // the columns leave the XY plane
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults()) << answers.texts.join('\n').toStdString();
    EXPECT_TRUE(answers.planeQuestions.isEmpty()) << answers.planeQuestions.join('\n').toStdString();
    ExpectReactionsCarryTheLoad();
}

TEST_F(ImportedFrame, SetToModel2DItIsAskedAboutAndYesComputesItIn3D) {
    ASSERT_TRUE(Program::ModuleBuilt())
        << "the computation module is not built: the tests that run it depend on it";
    ASSERT_NO_FATAL_FAILURE(ImportAndPrepare());
    // "Jednostki", "Model 2D", "OK".
    QTest::mouseClick(p.windows.Form2->ModelCommands().Units, Qt::LeftButton);
    TJednostki& units = *p.windows.Jednostki;
    ASSERT_TRUE(units.isVisible());
    ClickCentre(units.findChild<QRadioButton*>("Model2D"));
    QTest::mouseClick(units.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(store.Units.Model3D, 0);

    // Cancel: nothing is computed, the model stays 2D.
    answers.plane = mrCancel;
    p.ComputeLinear();
    ASSERT_EQ(answers.planeQuestions.size(), 1);
    const QString question = answers.planeQuestions[0];
    EXPECT_TRUE(
        question.contains(QString::fromUtf8("Obciążenie „P” (Siła skupiona) schematu 1 na obiekcie nr 5 "
                                            "działa wzdłuż osi Z")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromUtf8("wychodzi z płaszczyzny modelu")))
        << question.toStdString();
    EXPECT_FALSE(QFile::exists(p.dir.filePath("Rama3D.ZIV")));
    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_EQ(store.Units.Model3D, 0);

    // Yes: the model becomes 3D, is saved so, and computes right.
    answers.plane = mrYes;
    p.ComputeLinear();
    ASSERT_EQ(answers.planeQuestions.size(), 2);
    ASSERT_TRUE(p.AwaitResults()) << answers.texts.join('\n').toStdString();
    EXPECT_EQ(store.Units.Model3D, 1);
    ExpectReactionsCarryTheLoad();
    ModelStore saved;
    ASSERT_TRUE(OtworzZbiorKelta(saved, p.model, p.windows.Links).Ok());
    EXPECT_EQ(saved.Units.Model3D, 1);
}
