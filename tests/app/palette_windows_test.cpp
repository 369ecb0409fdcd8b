// The two result palettes in the running program: sliding in and out of the
// model window, the wheel over them, the component buttons on a small
// results file, and what a component choice leaves of the annotations.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "analysis/converted_results.h"
#include "app_fixture.h"
#include "core/batch_import.h"
#include "core/drawing_colours.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "core/ui/progress_tray.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "mesh/ui/mesh_tray.h"
#include "results/palette_placement.h"
#include "results/palette_state.h"
#include "results/result_windows.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/results_display.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

struct PaletteWindowsTest : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    QTemporaryDir dir;
    TForm14& f14 = *windows.Palettes->Form14;
    TForm15& f15 = *windows.Palettes->Form15;

    PaletteWindowsTest() { windows.Form1->Timer2->stop(); }
    ~PaletteWindowsTest() override { windows.OpenResults->Close(); }

    // Results of the small frame (two bars and a support spring), three sets.
    void LoadResults() {
        test::WynBuilder b = test::SmallFrame();
        b.Sets = 3;
        ResultsFileInfo info;
        ASSERT_TRUE(test::ConvertAndOpen(b, dir, store, *windows.OpenResults, &info));
        ResultViewState& state = *windows.ResultView;
        state.SchemeMax = info.Sets;
        ZmianaSchematuSilent(store, *windows.OpenResults, state, 1, windows.Links, true);
        windows.Form2->resize(1000, 700);
        windows.Links.Get<ResultPaletteSwitches>().ResultsStateDisplay(info.OtherThanBars);
    }
};

TEST_F(PaletteWindowsTest, SlideInAndOutStayInsideTheModelWindow) {
    LoadResults();
    for (int width : {1000, 700, 400, 200}) {
        SCOPED_TRACE(width);
        windows.Form2->resize(width, 600);
        windows.Palettes->ParkPalettes();
        const int park = width - 30 - 10;
        EXPECT_EQ(f15.geometry(), QRect(park, 180, 30, f15.height()));
        EXPECT_EQ(f14.geometry(), QRect(park, 380, 30, f14.height()));
        windows.Form1->WheelTarget = 2;
        f15.Form15Rozwin();
        const int slide = f15.OpenSlide();
        EXPECT_GE(slide, 250);
        EXPECT_EQ(f15.Tag, 1);
        EXPECT_EQ(f15.width(), 32 + slide);
        EXPECT_EQ(f15.x(), std::max(0, park - slide));
        EXPECT_EQ(windows.Form1->WheelTarget, 1);
        EXPECT_EQ(store.MouseMode, Force);
        EXPECT_TRUE(windows.Links.Get<ResultPaletteWindows>().Form15Expanded());
        EXPECT_GE(f15.x(), 0);
        EXPECT_LE(f15.x() + f15.width(), std::max(width, 32 + slide)); // a window narrower than the palette
        f15.Form15Zwin();
        EXPECT_EQ(f15.Tag, 0);
        EXPECT_EQ(f15.width(), 30);
        EXPECT_EQ(f15.x(), park);
        EXPECT_EQ(f15.y(), park < slide ? 115 : 180);
        EXPECT_EQ(store.MouseMode, Zoom);
        f14.Form14Rozwin();
        EXPECT_EQ(store.MouseMode, Disp);
        // A move over the drawing area slides it out again.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(windows.View->Area, &move);
        EXPECT_EQ(f14.Tag, 0);
        EXPECT_EQ(f14.x(), park);
        // A palette that had to stop at the window's left edge is parked
        // 320 below the top; otherwise it keeps its place.
        EXPECT_EQ(f14.y(), park < f14.OpenSlide() ? 320 : 380);
    }
}

// A mode chosen on the ribbon while a palette is open stays when the first
// move over the drawing slides the palette out: after "Zgrubny" the drag
// draws its section line, not a zoom box. The palettes' own modes (Force,
// Disp) end in Zoom there as before.
TEST_F(PaletteWindowsTest, AModeChosenWhileAPaletteIsOpenOutlastsItsSlideOut) {
    LoadResults();
    TForm2& f2 = *windows.Form2;
    f2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f2));
    QWidget* area = windows.View->Area;
    auto moveOverDrawing = [area] {
        const QPointF at(area->width() / 2, area->height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(area, &move);
    };
    // A colour map of Nx: the section-line commands are enabled.
    f15.Form15Rozwin();
    if (!f15.SpeedButton10->isChecked()) QTest::mouseClick(f15.SpeedButton10, Qt::LeftButton); // "Map"
    QTest::mouseClick(f15.Components[0], Qt::LeftButton);                                      // Nx
    ASSERT_EQ(store.Counters.ElementComponent, 1);

    struct Case {
        const char* button;
        bool nodePalette;
        RibbonName name;
        uint8_t mode;
    };
    for (const Case& c : {Case{"Zgrubny", false, Ribbon::SpeedButton110, Wykres},
                          Case{"Po schematach", true, Ribbon::SpeedButton119, Po_schematach},
                          Case{"Zaznacz", true, Ribbon::SpeedButton25, Select},
                          Case{"Przesuń", false, Ribbon::SpeedButton27, Move},
                          Case{"Obróć", false, Ribbon::SpeedButton28, Rotate}}) {
        SCOPED_TRACE(c.button);
        ResultPaletteFrame& palette = c.nodePalette ? static_cast<ResultPaletteFrame&>(f14) : f15;
        c.nodePalette ? f14.Form14Rozwin() : f15.Form15Rozwin();
        ASSERT_EQ(palette.Tag, 1);
        auto* button = f2.RibbonControl<QToolButton>(c.name);
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(store.MouseMode, c.mode);
        moveOverDrawing();
        EXPECT_EQ(palette.Tag, 0);
        EXPECT_EQ(store.MouseMode, c.mode);
    }
    for (bool node : {false, true}) {
        SCOPED_TRACE(node ? "node palette" : "element palette");
        node ? f14.Form14Rozwin() : f15.Form15Rozwin();
        EXPECT_EQ(store.MouseMode, node ? Disp : Force);
        moveOverDrawing();
        EXPECT_EQ(store.MouseMode, Zoom);
    }
    f2.hide();
}

TEST_F(PaletteWindowsTest, WheelOverAPaletteActsAsOverTheDrawingArea) {
    LoadResults();
    ResultViewState& state = *windows.ResultView;
    f15.Form15Rozwin();
    store.Counters.ElementComponent = 5;
    state.DiagramScale = 1;
    auto turn = [](QWidget* w, int dy) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    turn(&f15, 120);
    EXPECT_FLOAT_EQ(state.DiagramScale, 1.2f);
    turn(windows.View->Area, 120);
    EXPECT_FLOAT_EQ(state.DiagramScale, 1.44f);
    turn(&f14, -120);
    EXPECT_FLOAT_EQ(state.DiagramScale, 1.2f);
    // The up-down arrows step the same way.
    f15.UpDownUp->click();
    EXPECT_FLOAT_EQ(state.DiagramScale, 1.44f);
    EXPECT_EQ(store.MouseMode, Force);
}

TEST_F(PaletteWindowsTest, ComponentButtonsOfferWhatTheResultsHoldAndShowTheChoice) {
    LoadResults();
    // Bars (BEAM-3D) and a support spring (BRZEG-3D): Nx .. Mz.
    for (int c = 1; c <= 18; ++c) {
        EXPECT_EQ(f15.Components[size_t(c - 1)]->isEnabled(), c <= 6) << c;
        EXPECT_EQ(f15.AxisLabels[size_t(c - 1)]->isEnabled(), c <= 6) << c;
    }
    f15.Form15Rozwin();
    for (int c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        f15.Components[size_t(c - 1)]->click();
        EXPECT_FALSE(windows.ResultView->NodeMode);
        EXPECT_EQ(store.Counters.ElementComponent, c);
        EXPECT_EQ(store.MouseMode, Force);
        for (int k = 1; k <= 18; ++k)
            EXPECT_EQ(f15.Components[size_t(k - 1)]->isChecked(), k == c);
    }
    // A second click keeps the button down.
    f15.Components[2]->click();
    EXPECT_TRUE(f15.Components[2]->isChecked());
    // The strain block: "-" on the force buttons, which stay enabled; a
    // later refresh never offers another button.
    f15.SpeedButton31->click();
    EXPECT_EQ(windows.ResultView->Palettes.Element.StrainBlock, 1);
    EXPECT_EQ(f15.Components[0]->text(), QStringLiteral("-"));
    EXPECT_TRUE(f15.Components[0]->isEnabled());
    EXPECT_EQ(f15.Components[6]->text(), QStringLiteral("ε"));
    f15.FormActivate();
    for (int c = 7; c <= 18; ++c)
        EXPECT_FALSE(f15.Components[size_t(c - 1)]->isEnabled());
    // "Map" and "Diag": one is always down.
    f15.SpeedButton2->click();
    EXPECT_TRUE(f15.SpeedButton2->isChecked());
    EXPECT_FALSE(f15.SpeedButton10->isChecked());
    f15.SpeedButton2->click();
    EXPECT_TRUE(f15.SpeedButton2->isChecked());
    f15.SpeedButton10->click();
    EXPECT_TRUE(f15.SpeedButton10->isChecked());
    EXPECT_FALSE(f15.SpeedButton2->isChecked());
}

TEST_F(PaletteWindowsTest, AComponentChoiceKeepsTheModelsDimensionLines) {
    LoadResults();
    ViewAnnotation dimension;
    dimension.Kind = 1;
    dimension.ModelView = 1;
    dimension.Text = QStringLiteral("L = 4");
    ViewAnnotation value;
    value.Kind = 0;
    value.ModelView = 0;
    value.Text = QStringLiteral("12,5");
    store.Annotations = {value, dimension};
    f15.Components[0]->click();
    ASSERT_EQ(store.Annotations.size(), 1u);
    EXPECT_EQ(store.Annotations[0].Text, QStringLiteral("L = 4"));
}

TEST_F(PaletteWindowsTest, NodeBoxesMultiMeshAndTheOptions) {
    LoadResults();
    ResultViewState& state = *windows.ResultView;
    f14.Form14Rozwin();
    f14.Boxes[4]->click(); // "z" under "Diag"
    EXPECT_EQ(store.Counters.NodeComponent, 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f14.Boxes[size_t(i)]->isChecked(), i == 4);
    f14.Boxes[4]->click(); // again: stays
    EXPECT_TRUE(f14.Boxes[4]->isChecked());
    EXPECT_TRUE(windows.Form2->MeshButtonDown());

    // "Multi" with three schemes reaches the options and the element palette.
    f14.SpeedButton8->click();
    EXPECT_TRUE(store.Options.Multigraph);
    EXPECT_TRUE(f15.SpeedButton8->isChecked());
    EXPECT_TRUE(windows.PagesDlg->findChild<QCheckBox*>("CheckBox77")->isChecked());
    f15.SpeedButton8->click();
    EXPECT_FALSE(store.Options.Multigraph);
    EXPECT_FALSE(f14.SpeedButton8->isChecked());
    // "Multi" on the element palette fills the chooser from the results file.
    f15.SpeedButton8->click();
    ASSERT_EQ(state.Chooser.Count(), 3);
    EXPECT_EQ(state.Chooser.Rows[1].Text(), QStringLiteral("2   ") + windows.OpenResults->Info().SetNames[1]);

    // "Mesh" mirrors into the element palette and the options; "Anim"
    // releases this palette's "Mesh" only.
    f14.SpeedButton1->click();
    EXPECT_FALSE(f15.SpeedButton1->isChecked());
    EXPECT_FALSE(store.Options.MeshOnMaps);
    f14.SpeedButton1->click();
    EXPECT_TRUE(f15.SpeedButton1->isChecked());
    f14.SpeedButton4->click();
    EXPECT_FALSE(f14.SpeedButton1->isChecked());
    EXPECT_TRUE(f15.SpeedButton1->isChecked());
    EXPECT_TRUE(store.Options.MeshOnMaps);
    EXPECT_EQ(f14.Tag, 0);

    // "B-W" item 1: 64 grey levels, "RGB" loses its item.
    f15.RadioGroup1->Clicked(1);
    EXPECT_EQ(state.ElementColourMode, -64);
    EXPECT_EQ(f15.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(f15.RadioGroup1->ItemIndex(), 1);

    // Close: both reset.
    windows.Palettes->ClosePalettes();
    EXPECT_FALSE(f14.isVisible());
    EXPECT_TRUE(f15.SpeedButton10->isChecked());
    for (QToolButton* b : f15.Components)
        EXPECT_FALSE(b->isChecked());
    for (QCheckBox* b : f14.Boxes)
        EXPECT_FALSE(b->isChecked());
}

TEST_F(PaletteWindowsTest, CaptionsInBothLanguages) {
    LoadResults();
    store.Language = 1;
    windows.Links.Get<ResultPaletteWindows>().ActivateForm14();
    windows.Links.Get<ResultPaletteWindows>().ActivateForm15();
    EXPECT_EQ(f14.BitBtn2->text(), QStringLiteral("&Clear"));
    EXPECT_EQ(f14.Families[1]->text(), QStringLiteral("Velocities"));
    EXPECT_EQ(f15.SpeedButton7->toolTip(),
              QStringLiteral("Show internal forces in local or global coordinate system"));
    store.Language = 0;
    windows.Links.Get<ResultPaletteWindows>().ActivateForm15();
    EXPECT_EQ(f15.BitBtn2->text(), QStringLiteral("&Wyczyść"));
    EXPECT_EQ(f15.TrackBar1->toolTip(), QStringLiteral("Popraw jakość mapy sił wewnętrznych"));
}

// A batch import made while results are shown replaces them as opening a
// model does: the results file, the palettes, the results ribbon, the run
// tray and the result scheme list are gone; the register stays, and the
// scheme list is the register's.
TEST_F(PaletteWindowsTest, BatchImportClosesTheResultsShownBefore) {
    ASSERT_TRUE(QFile::exists(ConverterPath(KELTA_BINARY_DIR)))
        << "converter not built: the tests that run it depend on it";
    test::FakeMessages messages;
    windows.Links.Install(messages);
    store.ProgramFolder = QStringLiteral(KELTA_BINARY_DIR);
    LoadResults();
    ASSERT_TRUE(windows.OpenResults->IsOpen());
    ASSERT_FALSE(f15.isHidden());
    windows.Tray->Open(QStringLiteral("Analiza OK"), QStringLiteral("OBLICZ"), QString(),
                       QStringLiteral("Zamknij"));
    const int registerCount = store.Register.Count;

    const QString batch = dir.filePath("frame.dan");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELTA_SOURCE_DIR "/data/frame.dan"), batch));
    windows.Form1->AskBatchFile = [batch] { return batch; };
    windows.Form1->PlikWsadowy->trigger();
    ASSERT_EQ(windows.Form1->ModelPath(), "Noname1.klt") << messages.texts.join('|').toStdString();

    EXPECT_EQ(store.ResultsLoaded, 0);
    EXPECT_FALSE(windows.OpenResults->IsOpen());
    EXPECT_TRUE(f14.isHidden());
    EXPECT_TRUE(f15.isHidden());
    EXPECT_FALSE(windows.Tray->Tray().isVisible());
    TForm2& f2 = *windows.Form2;
    EXPECT_TRUE(f2.Frame().Bar->PageVisible(QStringLiteral("Model")));
    EXPECT_FALSE(f2.Frame().Bar->PageVisible(QStringLiteral("Widok"))); // of the results
    EXPECT_FALSE(f2.Frame().Bar->PageVisible(QStringLiteral("Ustaw"))); // of the results
    EXPECT_EQ(store.Register.Count, registerCount);
    QStringList schemes;
    for (int i = 0; i < f2.SchemeBar().Schemes->count(); ++i)
        schemes << f2.SchemeBar().Schemes->itemText(i);
    EXPECT_EQ(schemes, RefreshSchemeTables(store).SchemeList);
}

// The model window's captions (applied again when a model is opened) reach
// its own controls only: the palettes inside it reuse the names of its
// buttons and keep their own texts and hints.
TEST_F(PaletteWindowsTest, ModelWindowCaptionsLeaveThePalettesTextsAlone) {
    LoadResults();
    windows.Links.Get<ResultPaletteWindows>().ActivateForm14();
    windows.Links.Get<ResultPaletteWindows>().ActivateForm15();
    auto texts = [](QWidget* w) {
        QStringList out;
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            out << b->objectName() + QLatin1Char('=') + b->text() + QLatin1Char('|') + b->toolTip();
        for (const QLabel* l : w->findChildren<QLabel*>())
            out << l->objectName() + QLatin1Char('=') + l->text();
        return out;
    };
    const QStringList before14 = texts(&f14), before15 = texts(&f15);
    ASSERT_FALSE(before15.isEmpty());
    for (uint8_t language : {uint8_t(0), uint8_t(1), uint8_t(0)}) {
        store.Language = language;
        windows.Form2->ApplyCaptions();
    }
    EXPECT_EQ(texts(&f14), before14);
    EXPECT_EQ(texts(&f15), before15);
}

} // namespace

namespace {

TEST_F(PaletteWindowsTest, AveragingCommandsOfTheModelWindowKeepAveWithNode) {
    LoadResults();
    ElementPaletteState& p = windows.ResultView->Palettes.Element;
    p.Ave = true;
    p.Node = false;
    f15.Sync();
    windows.Form2->Charts().ToNodes->trigger();
    EXPECT_FALSE(f15.SpeedButton6->isChecked());
    EXPECT_FALSE(f15.SpeedButton5->isChecked());
    p.Ave = true;
    f15.Sync();
    windows.Form2->Charts().Average->trigger();
    EXPECT_TRUE(f15.SpeedButton6->isChecked());
    EXPECT_TRUE(f15.SpeedButton5->isChecked());
    // The palette's own "Ave" presses "Node".
    f15.SpeedButton5->click();
    EXPECT_FALSE(f15.SpeedButton6->isChecked());
    f15.SpeedButton6->click();
    EXPECT_TRUE(f15.SpeedButton5->isChecked());
}

} // namespace

namespace {

// "Diag" of the element palette switches the solid view on, "Wyczyść"
// off; the picture uses the solid view only once its depth order exists,
// and draws in number order until then.
TEST_F(PaletteWindowsTest, DiagSetsTheSolidViewFlagAndWyczyscClearsIt) {
    LoadResults();
    f15.Form15Rozwin();
    f15.SpeedButton2->click();
    EXPECT_EQ(store.DepthOrderRefresh, 1);
    EXPECT_TRUE(windows.Form2->SolidViewOn());
    EXPECT_FALSE(windows.Display->Switches().SolidView); // no depth order yet
    for (int k = 1; k <= store.Counters.NE; ++k)
        store.Mesh(k).DrawOrder = store.Counters.NE - k + 1;
    EXPECT_TRUE(windows.Display->Switches().SolidView);
    f15.SpeedButton10->click(); // "Map" leaves the flag
    EXPECT_EQ(store.DepthOrderRefresh, 1);
    f15.BitBtn2->click();
    EXPECT_EQ(store.DepthOrderRefresh, 0);
    EXPECT_FALSE(windows.Form2->SolidViewOn());
    EXPECT_FALSE(windows.Display->Switches().SolidView);
}

struct RecordingAnimation : AnimationWindow {
    std::vector<std::string> calls;
    bool visible = false;
    QRect place;
    void SpeedButton45Click() override { calls.push_back("simple"); }
    void SpeedButton46Click() override { calls.push_back("schemes"); }
    bool OptionsVisible() const override { return visible; }
    void HideOptions() override {
        calls.push_back("hide");
        visible = false;
    }
    QSize OptionsSize() const override { return {220, 30}; }
    void ShowOptions(const QRect& r) override {
        calls.push_back("show");
        place = r;
        visible = true;
    }
};

struct RecordingChooser : SchemeChooserWindow {
    int tag = -1, shown = 0;
    void SetOkTag(int t) override { tag = t; }
    void Show() override { ++shown; }
};

// "Anim", "AnimS" and the picture buttons under "more..." reach the
// animation window after the palettes slid out; "Wyczyść" hides its options.
TEST_F(PaletteWindowsTest, AnimationButtonsReachTheAnimationWindow) {
    LoadResults();
    RecordingAnimation anim;
    AnimationWindow* none = windows.Animation;
    windows.Animation = &anim;
    f14.Form14Rozwin();
    f15.Form15Rozwin();
    f14.SpeedButton4->click();
    EXPECT_EQ(f14.Tag, 0);
    EXPECT_EQ(f15.Tag, 0);
    f15.SpeedButton11->click();
    EXPECT_EQ(anim.calls, (std::vector<std::string>{"simple", "schemes"}));

    // The options window's right edge lines up with the picture button's.
    f15.Form15Rozwin();
    f15.SpeedButton9->click();
    EXPECT_FALSE(windows.ResultView->NodeMode);
    EXPECT_EQ(store.MouseMode, Force);
    ASSERT_EQ(anim.calls.back(), "show");
    const QPoint buttonRight =
        f15.SpeedButton9->mapTo(windows.Form2.get(), QPoint(f15.SpeedButton9->width(), 0));
    EXPECT_EQ(anim.place.left() + anim.place.width(), buttonRight.x());
    EXPECT_EQ(anim.place.height(), 180);
    f15.SpeedButton9->click(); // a second click hides it
    EXPECT_EQ(anim.calls.back(), "hide");
    f14.Form14Rozwin();
    f14.SpeedButton7->click();
    EXPECT_TRUE(windows.ResultView->NodeMode);
    EXPECT_EQ(store.MouseMode, Disp);
    EXPECT_EQ(anim.calls.back(), "show");
    f14.BitBtn2->click();
    EXPECT_EQ(anim.calls.back(), "hide");
    windows.Animation = none;
}

// In multi-graph mode the force and moment buttons ask for the schemes
// (the chooser's OK tag 0) and draw nothing.
TEST_F(PaletteWindowsTest, MultiGraphForcesAskTheSchemeChooser) {
    LoadResults();
    RecordingChooser chooser;
    SchemeChooserWindow* none = windows.SchemeChooser;
    windows.SchemeChooser = &chooser;
    f15.SpeedButton8->click(); // "Multi" with three schemes
    ASSERT_TRUE(store.Options.Multigraph);
    ASSERT_EQ(windows.ResultView->Chooser.Count(), 3);
    store.Counters.MinimumItem = store.Counters.MaximumItem = -99;
    f15.Components[3]->click();
    EXPECT_EQ(chooser.tag, 0);
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(store.Counters.ElementComponent, 4);
    EXPECT_EQ(store.Counters.MinimumItem, -99); // no extremes searched: nothing drawn
    // Out of multi-graph mode the component is drawn at once.
    f15.SpeedButton8->click();
    f15.Components[3]->click();
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_NE(store.Counters.MinimumItem, -99);
    windows.SchemeChooser = none;
}

} // namespace

namespace {

// A double click on the side panel's axes labels applies the axes "Coor"
// shows again, from the values stored in the results file; with the model
// shown it does nothing.
TEST_F(PaletteWindowsTest, DoubleClickOnTheAxesLabelsAppliesTheAxesShown) {
    LoadResults();
    TForm2& w = *windows.Form2;
    ASSERT_NE(w.Side().Axes, nullptr);
    ASSERT_NE(w.Side().ForcesCaption, nullptr);
    EXPECT_EQ(w.Side().Axes->text(), QString::fromUtf8("w ukł. lokalnym"));
    f15.Form15Rozwin();
    f15.SpeedButton7->click(); // "Coor": global axes
    EXPECT_EQ(w.Side().Axes->text(), QString::fromUtf8("w ukł. globalnym"));
    std::array<float, 144>& block = store.Mesh(1).ElementResults();
    const std::array<float, 144> global = block;
    auto doubleClick = [](QWidget* label) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &e);
    };
    block.fill(12345.0f);
    store.Settings.MeshView = 0;
    doubleClick(w.Side().ForcesCaption);
    EXPECT_EQ(block[0], 12345.0f);
    store.Settings.MeshView = 1;
    doubleClick(w.Side().Axes);
    EXPECT_EQ(block, global);
    EXPECT_TRUE(f15.SpeedButton7->isChecked());
    block.fill(12345.0f);
    doubleClick(w.Side().ForcesCaption);
    EXPECT_EQ(block, global);
}

} // namespace

// The legend at the top left of a results picture and the labels written on
// it, as the wheel, the middle-button drag and the rotation buttons leave
// the picture: the structure is fitted beside the legend and zoomed about
// the middle of that area; however far it is zoomed, no pixel of it lies in
// the legend's box, and no label lies over another or over the legend.
TEST_F(PaletteWindowsTest, LegendBoxHoldsNoStructureAndLabelsKeepClearOfEachOther) {
    LoadResults();
    TForm2& f2 = *windows.Form2;
    f2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f2));
    QCoreApplication::processEvents();
    f2.Gate.Tag = 0; // drawn as after the results road's first picture
    QWidget* area = windows.View->Area;
    f15.Form15Rozwin();
    f15.Components[5]->click(); // Mz as a diagram
    ASSERT_TRUE(f15.CheckBox2->isChecked());
    f15.SpeedButton3->click(); // "Value": the values at the bars' ends
    f15.Form15Zwin();          // back to zooming
    ASSERT_EQ(store.MouseMode, Zoom);
    windows.Form1->WheelTarget = 1;
    // The frame stands in the X-Z plane: turned to face the screen.
    auto* minusX = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton82);
    ASSERT_TRUE(minusX);
    for (int k = 0; k < 6; ++k)
        minusX->click();
    f2.RibbonControl<QToolButton>(Ribbon::SpeedButton89)->click(); // "Centruj"

    const QRgb background = store.Appearance.Colours[ColourSlot::Background];
    const QRgb ink = PlatformToRgb(store.Appearance.LabelFont().Colour);
    auto nodes = [&] {
        std::vector<QPoint> out;
        for (int n = 1; n <= store.Counters.NN; ++n) {
            QPoint q;
            if (windows.View->View.XYZ(store.Mesh(n).Coordinates, q)) out.push_back(q);
        }
        return out;
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        QCoreApplication::processEvents();
        const QRect box = windows.Display->Buffers.LegendBox;
        ASSERT_FALSE(box.isEmpty());
        // Only the legend's words on its background in its box.
        const QImage image = windows.View->ScreenPicture();
        int foreign = 0;
        for (int y = std::max(0, box.top()); y <= std::min(box.bottom(), image.height() - 1); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(box.right(), image.width() - 1); ++x) {
                const QRgb p = image.pixel(x, y) | 0xFF000000u;
                if (p != (background | 0xFF000000u) && p != (ink | 0xFF000000u)) ++foreign;
            }
        EXPECT_EQ(foreign, 0) << "pixels of the structure in the legend's box";
        std::vector<LabelBox> labels;
        for (const LabelBox& b : windows.View->DrawnLabels())
            if (!b.Text.isEmpty()) labels.push_back(b);
        EXPECT_FALSE(labels.empty());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_FALSE(labels[i].Box.intersects(box)) << labels[i].Text.toStdString() << " over the legend";
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].Box.intersects(labels[j].Box))
                    << labels[i].Text.toStdString() << " over " << labels[j].Text.toStdString();
        }
    };
    auto wheel = [&](int dy) {
        const QPointF at(area->width() / 2.0, area->height() / 2.0);
        QWheelEvent e(at, area->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area, &e);
    };
    auto beside = [&](const char* step) {
        const QRect box = windows.Display->Buffers.LegendBox;
        for (const QPoint& q : nodes())
            EXPECT_GT(q.x(), box.right())
                << step << ": a node at " << q.x() << "," << q.y() << " under the legend";
    };
    check("fit");
    beside("fit");
    for (int k = 0; k < 3; ++k)
        wheel(120);
    check("zoomed in");
    beside("zoomed in");
    for (int k = 0; k < 6; ++k)
        wheel(-120);
    check("zoomed out");
    beside("zoomed out");
    // Zoomed in further, the frame reaches under the legend: hidden there,
    // the legend's words stay whole.
    for (int k = 0; k < 6; ++k)
        wheel(120);
    check("zoomed in past the area beside the legend");
    minusX->click();
    check("turned");
}
