#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "view/view_commands.h"
#include "view/view_state.h"

using namespace kelta;

namespace {

struct RecordingHost : ViewCommandHost {
    int repaints = 0, shows = 0, selections = 0;
    bool showing = true, model2D = false;
    QString labels[3], boxes[3];
    void Repaint() override { ++repaints; }
    void ShowAngleLabels(const QString& fx, const QString& fy, const QString& fz) override {
        labels[0] = fx;
        labels[1] = fy;
        labels[2] = fz;
    }
    void ShowAngleBox(int axis, const QString& text) override { boxes[axis - 1] = text; }
    void DrawSelection() override { ++selections; }
    bool WindowShowing() const override { return showing; }
    void ShowWindow() override { ++shows; }
    bool Model2D() const override { return model2D; }
};

struct RecordingResults : QuietResultWindows {
    bool repeat = false;
    std::vector<float> factors;
    int cleared = 0;
    void Czysc_PowtorzWykres() override { ++cleared; }
    bool RepeatDiagramEnabled() const override { return repeat; }
    void PowiekszWykresPoProstej(float f) override { factors.push_back(f); }
};

struct CommandsFixture : ::testing::Test {
    ModelStore store;
    ViewState view{store};
    RecordingHost host;
    RecordingResults results;
    Neighbours neighbours = Neighbours::Defaults();
    ViewCommands cmd{view, neighbours, host};
    void SetUp() override {
        neighbours.Install(results);
        view.SetSize(800, 600);
        store.Settings.VisibleGroups = SetofByte{0};
    }
    int AddPoint(TPoint3D p, int group = 0) {
        const int i = store.AddObject(KindPoint);
        store.Obj(i).Point = p;
        store.Obj(i).Groups = SetofByte{group};
        return i;
    }
};

} // namespace

TEST_F(CommandsFixture, ZoomInStopsAtHundredTimesTheFit) {
    store.Header.FittedScale = 2;
    store.Header.Scale = 2;
    cmd.PowiekszRysujBudynek();
    cmd.PowiekszRysujBudynek();
    EXPECT_NEAR(store.Header.Scale / store.Header.FittedScale, 1.21, 1e-5);
    for (int i = 0; i < 100; ++i)
        cmd.PowiekszRysujBudynek();
    const float capped = store.Header.Scale;
    EXPECT_GE(capped / 2, 100);
    EXPECT_LT(capped / 2, 110);
    cmd.PowiekszRysujBudynek();
    EXPECT_EQ(store.Header.Scale, capped);
    for (int i = 0; i < 200; ++i)
        cmd.PomniejszRysujBudynek(); // no lower limit
    EXPECT_LT(store.Header.Scale, 2 / 1000.0f);
    EXPECT_EQ(host.repaints, 303);
}

TEST_F(CommandsFixture, ZoomScalesTheSectionDiagramWhenRepeatIsOn) {
    store.Header.FittedScale = store.Header.Scale = 1;
    cmd.PowiekszRysujBudynek();
    results.repeat = true;
    cmd.PowiekszRysujBudynek();
    cmd.PomniejszRysujBudynek();
    ASSERT_EQ(results.factors.size(), 2u);
    EXPECT_FLOAT_EQ(results.factors[0], 1.1f);
    EXPECT_FLOAT_EQ(results.factors[1], 0.90909094f);
}

TEST_F(CommandsFixture, FitOnASinglePoint) {
    AddPoint({2, 3, 0});
    store.Header.PanX = 40;
    cmd.CentrujRysujBudynek();
    EXPECT_NEAR(store.Header.ExtentMin.X, 1.999, 1e-6);
    EXPECT_NEAR(store.Header.ExtentMax.Y, 3.001, 1e-6);
    EXPECT_NEAR(store.Header.ExtentMin.Z, -0.001, 1e-6);
    EXPECT_EQ(store.Header.PanX, 0);
    const double diag = std::sqrt(3.0) * 0.002;
    EXPECT_NEAR(store.Header.Scale, 0.4 * 1000 / diag, 0.4 * 1000 / diag * 1e-3);
    EXPECT_EQ(store.Header.FittedScale, store.Header.Scale);
    EXPECT_EQ(results.cleared, 1);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(CommandsFixture, FitWithNothingVisibleKeepsThePreviousView) {
    AddPoint({2, 3, 0}, 5); // group 5 is hidden
    store.Header.ExtentMin = {-1, -2, -3};
    store.Header.ExtentMax = {1, 2, 3};
    store.Header.Scale = 7;
    store.Header.FittedScale = 6;
    store.Header.PanX = 12;
    cmd.CentrujRysujBudynek();
    EXPECT_EQ(store.Header.ExtentMin, TPoint3D(-1, -2, -3));
    EXPECT_EQ(store.Header.Scale, 7);
    EXPECT_EQ(store.Header.FittedScale, 6);
    EXPECT_EQ(store.Header.PanX, 12);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(CommandsFixture, HiddenArcStillWidensTheBox) {
    AddPoint({0, 0, 0});
    const int a = AddPoint({10, 0, 0}, 5), b = AddPoint({5, 5, 0}, 5), c = AddPoint({0, 10, 0}, 5);
    const int arc = store.AddObject(KindLine);
    ModelObject& o = store.Obj(arc);
    o.Groups = SetofByte{5};
    o.Ref(1, 1) = a;
    o.Ref(1, 2) = b;
    o.Ref(1, 3) = c;
    o.Len(1) = 3;
    o.Len(2) = 1;
    cmd.CentrujRysujBudynek();
    EXPECT_NEAR(store.Header.ExtentMax.X, 10.001, 1e-4);
    EXPECT_NEAR(store.Header.ExtentMax.Y, 10.001, 1e-4);
}

TEST_F(CommandsFixture, FitWithResultsKeepsTheFittedScale) {
    store.ResultsLoaded = 1;
    store.Counters.NN = 2;
    store.NewMesh(1, true);
    store.NewMesh(2, true);
    store.Mesh(1).Coordinates = {0, 0, 0};
    store.Mesh(2).Coordinates = {4, 0, 0};
    store.Mesh(1).NodeGroups = store.Mesh(2).NodeGroups = SetofByte{0};
    store.Header.FittedScale = 33;
    store.Counters.DiagramZoom = 4;
    cmd.CentrujRysujBudynek();
    EXPECT_EQ(store.Header.FittedScale, 33);
    EXPECT_NEAR(store.Header.Scale, 400 / 4.002, 0.01);
    EXPECT_EQ(store.Counters.DiagramZoom, 1.0f);
}

TEST_F(CommandsFixture, FitShowsAHiddenWindowInsteadOfRepainting) {
    host.showing = false;
    AddPoint({1, 1, 1});
    cmd.CentrujRysujBudynek();
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(host.shows, 1);
}

TEST_F(CommandsFixture, PresetViewsAndTurns) {
    cmd.SpeedButton54Click();
    EXPECT_EQ(host.boxes[0], "-75");
    EXPECT_EQ(host.boxes[1], "0");
    EXPECT_EQ(host.boxes[2], "15");
    EXPECT_EQ(host.labels[0], " Fx=-75,0");
    EXPECT_EQ(host.selections, 1);
    cmd.RotPlusXRysujBudynek();
    EXPECT_EQ(host.boxes[0], "-60");
    EXPECT_EQ(host.labels[0], " Fx=-60,0");

    host.model2D = true;
    cmd.SpeedButton54Click();
    EXPECT_EQ(host.boxes[0], "15");
    EXPECT_EQ(host.boxes[1], "30");
    EXPECT_EQ(host.boxes[2], "0");

    cmd.Pocztkowy1Click();
    EXPECT_EQ(host.boxes[1], "0");
    EXPECT_EQ(host.labels[1], " Fy=0,0");
    EXPECT_EQ(view.R()(1, 1), 1);
    EXPECT_EQ(store.Settings.ViewAxis2, TPoint3D(0, 1, 0));
}

TEST_F(CommandsFixture, RotationStepsUseTheOptionsStep) {
    struct StepHost : RecordingHost {
        int RotationStep() const override { return 40; }
    } stepHost;
    ViewCommands c2(view, neighbours, stepHost);
    c2.RotMinusYRysujBudynek();
    EXPECT_EQ(store.Header.ViewAngles[1], -40);
    c2.RotPlusZRysujBudynek();
    EXPECT_EQ(store.Header.ViewAngles[2], 40);
    EXPECT_EQ(stepHost.boxes[2], "40");
}
