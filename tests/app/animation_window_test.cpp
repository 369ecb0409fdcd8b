// The animation in the running program: the options window's controls and
// the options dialog following each other, "more..." and "OK", the captions,
// and runs started from the palettes' buttons and ended by "STOP" or by
// themselves on a small results file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/converted_results.h"
#include "app/wiring_animation.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "results/result_extremes.h"
#include "results/scheme_switch.h"
#include "results/ui/animation_windows.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/results_display.h"

using namespace kelta;

namespace {

struct AnimationWindowTest : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    QTemporaryDir dir;
    AnimationWiring& anim = *windows.Animations;
    TForm17& f17 = *anim.Form17;
    TUnitStop& tray = *anim.UnitStop;
    TPagesDlg& dialog = *windows.PagesDlg;

    AnimationWindowTest() { windows.Form1->Timer2->stop(); }
    ~AnimationWindowTest() override {
        dialog.hide();
        windows.OpenResults->Close();
    }
    template <class T> T* Dialog(const char* name) { return dialog.findChild<T*>(QString::fromLatin1(name)); }

    // Results of the small frame, three sets, shown in node mode with Ux.
    void LoadResults() {
        test::WynBuilder b = test::SmallFrame();
        b.Sets = 3;
        b.Schemes.push_back({3, "Snieg", [](int n, int d) { return n * 2.0 + d * 0.1; }});
        ResultsFileInfo info;
        ASSERT_TRUE(test::ConvertAndOpen(b, dir, store, *windows.OpenResults, &info));
        ResultViewState& state = *windows.ResultView;
        state.SchemeMax = info.Sets;
        ZmianaSchematuSilent(store, *windows.OpenResults, state, 1, windows.Links, true);
        windows.Form2->resize(1000, 700);
        windows.Links.Get<ResultPaletteSwitches>().ResultsStateDisplay(info.OtherThanBars);
        windows.Form2->show();
        state.NodeMode = true;
        store.Counters.NodeComponent = 1;
        state.DeformationFactor = 1;
    }
};

TEST_F(AnimationWindowTest, OptionsWindowAndDialogFollowEachOther) {
    store.Options.AnimationRepeats = 50;
    store.Options.AnimationDelayMs = 100;
    windows.Form2->show();
    anim.ShowOptions(QRect(10, 10, 273, 180));
    EXPECT_EQ(f17.SpinEdit2->value(), 50);
    QTest::keyClick(f17.SpinEdit2, Qt::Key_Up);
    QTest::keyClick(f17.SpinEdit3, Qt::Key_Up);
    EXPECT_EQ(store.Options.AnimationRepeats, 51);
    EXPECT_EQ(store.Options.AnimationDelayMs, 200); // steps of 100
    EXPECT_EQ(Dialog<QSpinBox>("SpinEdit1")->value(), 51);
    EXPECT_EQ(Dialog<QSpinBox>("SpinEdit2")->value(), 200);
    for (QCheckBox* box : {f17.CheckBox10, f17.CheckBox9}) {
        const bool was = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_NE(box->isChecked(), was) << box->objectName().toStdString();
        EXPECT_EQ(Dialog<QCheckBox>(qPrintable(box->objectName()))->isChecked(), box->isChecked());
    }
    EXPECT_EQ(store.Options.AnimationBackAndForth, f17.CheckBox10->isChecked());
    EXPECT_EQ(store.Options.CommonScale, f17.CheckBox9->isChecked());
    // The dialog's delay and common scale come back to the window.
    Dialog<QSpinBox>("SpinEdit2")->setValue(700);
    EXPECT_EQ(f17.SpinEdit3->value(), 700);
    Dialog<QCheckBox>("CheckBox9")->setChecked(false);
    EXPECT_FALSE(f17.CheckBox9->isChecked());

    // "more..." shows the dialog on its graphics page, then hides it.
    QTest::mouseClick(f17.SpeedButton48, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(dialog.findChild<QTabWidget*>());
    EXPECT_EQ(dialog.findChild<QTabWidget*>()->currentIndex(), int(TPagesDlg::GraphicsPage));
    QTest::mouseClick(f17.SpeedButton48, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    // The speed bar sets the delay through the window.
    tray.show();
    tray.TrackBar1->setValue(100);
    QTest::keyClick(tray.TrackBar1, Qt::Key_Right);
    EXPECT_EQ(f17.SpinEdit3->value(), 101);
    EXPECT_EQ(store.Options.AnimationDelayMs, 101);
    EXPECT_EQ(Dialog<QSpinBox>("SpinEdit2")->value(), 101);
    tray.hide();

    // "OK" hides the window.
    EXPECT_TRUE(anim.OptionsVisible());
    QTest::mouseClick(f17.Button2, Qt::LeftButton);
    EXPECT_FALSE(anim.OptionsVisible());
}

TEST_F(AnimationWindowTest, CaptionsInBothLanguages) {
    for (int language : {0, 1}) {
        store.Language = language;
        windows.Links.Get<AnimationOptionsWindow>().ActivateForm17();
        const bool en = language == 1;
        EXPECT_EQ(f17.windowTitle(), en ? "Options" : "Opcje");
        EXPECT_EQ(f17.Label56->text(), en ? "Parameters of animation" : "Parametry animacji");
        EXPECT_EQ(f17.CheckBox10->text(), en ? "Animation \"go and back\"" : "Animacja \"idź i wróć\"");
        EXPECT_EQ(f17.CheckBox9->text(), en ? "Common scale" : "Wspólna skala");
        EXPECT_EQ(f17.palette().color(QPalette::Window), QColor(store.Appearance.Colours[ColourSlot::Panel]));
        // Each number box between the words of its caption, covering none,
        // and the two boxes one under the other.
        windows.Form2->show();
        anim.ShowOptions(QRect(10, 10, 273, 180));
        QCoreApplication::processEvents();
        ASSERT_TRUE(f17.isVisible());
        struct Row {
            const char* holder;
            QSpinBox* box;
            QString whole, before, after;
        } rows[] = {
            {"Label54", f17.SpinEdit2, en ? "Repeat                              times" : "Powtórz                             razy",
             en ? "Repeat" : "Powtórz", en ? "times" : "razy"},
            {"Label55", f17.SpinEdit3, en ? "Delay                                 ms" : "Opóźnienie                        ms",
             en ? "Delay" : "Opóźnienie", "ms"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.holder);
            auto piece = [&](int k) {
                return f17.findChild<QLabel*>(QStringLiteral("%1Piece%2").arg(QLatin1String(row.holder)).arg(k));
            };
            ASSERT_TRUE(piece(0) && piece(1));
            EXPECT_EQ(f17.findChild<QLabel*>(QLatin1String(row.holder))->text(), row.whole);
            EXPECT_EQ(piece(0)->text(), row.before);
            EXPECT_EQ(piece(1)->text(), row.after);
            const QRect box(row.box->mapTo(&f17, QPoint(0, 0)), row.box->size());
            const QRect words[] = {QRect(piece(0)->mapTo(&f17, QPoint(0, 0)), piece(0)->sizeHint()),
                                   QRect(piece(1)->mapTo(&f17, QPoint(0, 0)), piece(1)->sizeHint())};
            EXPECT_LE(words[0].right(), box.left());
            EXPECT_GE(words[1].left(), box.right());
            EXPECT_TRUE(f17.Panel1->rect().contains(QRect(piece(1)->mapTo(f17.Panel1, QPoint(0, 0)),
                                                          piece(1)->sizeHint())));
        }
        EXPECT_EQ(f17.SpinEdit2->mapTo(&f17, QPoint(0, 0)).x(), f17.SpinEdit3->mapTo(&f17, QPoint(0, 0)).x());
        QTest::mouseClick(f17.Button2, Qt::LeftButton); // "OK"
    }
    EXPECT_EQ(tray.SpeedButton47->text(), "    STOP");
    EXPECT_EQ(tray.SpeedButton47->size(), QSize(113, 33));
    EXPECT_EQ(tray.TrackBar1->minimum(), 5);
    EXPECT_EQ(tray.TrackBar1->maximum(), 500);
}

// "Anim" from the node palette runs until "STOP" is clicked; the model window
// is disabled meanwhile and the tray is not. "AnimS" runs to its end and
// loads the spin's scheme again.
TEST_F(AnimationWindowTest, RunsFromThePaletteAndStop) {
    LoadResults();
    store.Options.AnimationRepeats = 1000;
    store.Options.AnimationDelayMs = 5;
    store.Options.CommonScale = true;
    TForm14& f14 = *windows.Palettes->Form14;
    f14.Form14Rozwin();
    QTest::mouseClick(f14.SpeedButton4, Qt::LeftButton);
    ASSERT_TRUE(anim.Run.Running());
    EXPECT_EQ(anim.Run.RunFlag(), 1);
    EXPECT_TRUE(tray.isVisible());
    // At the right of the drawing, clear of the ribbon and the scheme toolbar.
    EXPECT_EQ(tray.geometry().right(), windows.Form2->width() - 41);
    EXPECT_TRUE(windows.Form2->DrawingAreaBelowSchemeBar().contains(
        QRect(tray.mapToGlobal(QPoint(0, 0)), tray.size())));
    EXPECT_FALSE(windows.Form2->centralWidget()->isEnabled());
    EXPECT_FALSE(f14.isEnabled());
    EXPECT_TRUE(tray.SpeedButton47->isEnabled());
    QTRY_VERIFY(store.AnimationFrames.size() == 5 && !store.AnimationFrames[4].isEmpty());
    QTest::mouseClick(tray.SpeedButton47, Qt::LeftButton);
    EXPECT_FALSE(anim.Run.Running());
    EXPECT_EQ(anim.Run.RunFlag(), 0);
    EXPECT_FALSE(tray.isVisible());
    EXPECT_TRUE(windows.Form2->centralWidget()->isEnabled());
    EXPECT_TRUE(f14.isEnabled());
    EXPECT_EQ(windows.ResultView->DeformationFactor, 1.0f);
    EXPECT_FALSE(store.Options.CommonScale);
    EXPECT_FALSE(Dialog<QCheckBox>("CheckBox9")->isChecked());
    EXPECT_EQ(store.AnimationFrames.size(), 5u); // kept for "save all pictures"
    QImage first;
    ASSERT_TRUE(first.loadFromData(store.AnimationFrames[0], "BMP"));

    // By schemes, to the end: the spin's scheme is in the records again.
    store.Options.AnimationRepeats = 1;
    store.Options.AnimationDelayMs = 0;
    windows.Form2->Side().Scheme->setRange(1, 3);
    windows.Form2->Side().Scheme->setValue(2);
    ASSERT_EQ(windows.Form2->Side().Scheme->value(), 2);
    ZmianaSchematuSilent(store, *windows.OpenResults, *windows.ResultView, 2, windows.Links);
    std::vector<std::array<float, 6>> before;
    for (int n = 1; n <= store.Counters.NN; ++n)
        before.push_back(store.Mesh(n).ShownResults);
    f14.Form14Rozwin();
    QTest::mouseClick(f14.SpeedButton11, Qt::LeftButton);
    EXPECT_TRUE(anim.Run.Running());
    QTRY_VERIFY(!anim.Run.Running());
    EXPECT_EQ(anim.Run.CapturedFrames(), 3);
    for (int n = 1; n <= store.Counters.NN; ++n)
        EXPECT_EQ(store.Mesh(n).ShownResults, before[size_t(n - 1)]) << n;
    EXPECT_TRUE(windows.Form2->centralWidget()->isEnabled());
    EXPECT_FALSE(tray.isVisible());
}

// Each frame of the animation by schemes is drawn under the heading of the
// scheme it shows: while frame k is grabbed, the shown scheme is k, its label
// is scheme k's name and the nodes carry scheme k's values, whichever scheme
// the spin showed when the run began.
TEST_F(AnimationWindowTest, EachFrameShowsTheSchemeItDraws) {
    LoadResults();
    store.Options.AnimationRepeats = 1;
    store.Options.AnimationDelayMs = 0;
    const std::vector<QString> names = {"Ciezar wlasny", "Wiatr  z lewej", "Snieg"};
    std::vector<std::vector<float>> ux(4); // scheme k's Ux of every node
    for (int k = 1; k <= 3; ++k) {
        ZmianaSchematuSilent(store, *windows.OpenResults, *windows.ResultView, k, windows.Links);
        ASSERT_EQ(windows.ResultView->SchemeLabel.trimmed(), names[size_t(k - 1)].trimmed()) << k;
        for (int n = 1; n <= store.Counters.NN; ++n)
            ux[size_t(k)].push_back(store.Mesh(n).ShownResults[0]);
    }
    ASSERT_NE(ux[1], ux[2]);
    ASSERT_NE(ux[2], ux[3]);
    TForm2& w = *windows.Form2;
    w.Side().Scheme->setRange(1, 3);
    w.Side().Scheme->setValue(2);
    ZmianaSchematuSilent(store, *windows.OpenResults, *windows.ResultView, 2, windows.Links);
    windows.ResultView->Scheme = 2;

    // What each frame is drawn with, read right after the step that grabbed it.
    struct Frame {
        int Scheme;
        QString Label;
        std::vector<float> Ux;
    };
    std::vector<Frame> frames;
    QObject::connect(&anim.Timer, &QTimer::timeout, &tray, [&] {
        const int captured = anim.Run.CapturedFrames();
        if (captured <= int(frames.size())) return;
        Frame f{windows.ResultView->Scheme, windows.ResultView->SchemeLabel, {}};
        for (int n = 1; n <= store.Counters.NN; ++n)
            f.Ux.push_back(store.Mesh(n).ShownResults[0]);
        frames.push_back(std::move(f));
    });
    TForm14& f14 = *windows.Palettes->Form14;
    f14.Form14Rozwin();
    QTest::mouseClick(f14.SpeedButton11, Qt::LeftButton); // "AnimS"
    QTRY_VERIFY(!anim.Run.Running());
    ASSERT_EQ(frames.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const Frame& f = frames[size_t(k - 1)];
        EXPECT_EQ(f.Scheme, k) << k;
        EXPECT_EQ(f.Label.trimmed(), names[size_t(k - 1)].trimmed()) << k;
        EXPECT_EQ(f.Ux, ux[size_t(k)]) << k;
    }
    // The end of the run shows the spin's scheme again.
    EXPECT_EQ(windows.ResultView->Scheme, 2);
    EXPECT_EQ(windows.ResultView->SchemeLabel.trimmed(), names[1].trimmed());
}

// Without the common scale each frame by schemes is drawn with its own
// scheme's element extremes: those kept from the search over all schemes at
// the start equal the ones the scheme searched alone gives.
TEST_F(AnimationWindowTest, EachSchemeFrameTakesItsOwnElementExtremes) {
    LoadResults();
    ResultViewState& state = *windows.ResultView;
    state.NodeMode = false;
    store.Counters.NodeComponent = 0;
    store.Counters.ElementComponent = 1;
    store.Options.CommonScale = false;
    store.Options.AnimationRepeats = 1;
    store.Options.AnimationDelayMs = 0;
    struct Range {
        float Min, Max, Factor;
        int MinItem, MaxItem;
        bool operator==(const Range&) const = default;
    };
    auto range = [&] {
        const auto& c = store.Counters;
        return Range{c.ElementMinimum, c.ElementMaximum, c.DiagramRangeFactor, c.MinimumItem, c.MaximumItem};
    };
    std::vector<Range> plain;
    for (int k = 1; k <= 3; ++k) {
        ZmianaSchematuSilent(store, *windows.OpenResults, state, k, windows.Links);
        MaxMinSilyWewPrzemRysuj(store, state, nullptr, windows.Display->Buffers.Averages, false, k);
        plain.push_back(range());
    }
    ASSERT_FALSE(plain[0] == plain[1] && plain[1] == plain[2]);
    ZmianaSchematuSilent(store, *windows.OpenResults, state, 1, windows.Links);

    std::vector<Range> frames;
    QObject::connect(&anim.Timer, &QTimer::timeout, &tray, [&] {
        if (anim.Run.CapturedFrames() > int(frames.size())) frames.push_back(range());
    });
    TForm15& f15 = *windows.Palettes->Form15;
    f15.Form15Rozwin();
    QTest::mouseClick(f15.SpeedButton11, Qt::LeftButton); // "AnimS"
    QTRY_VERIFY(!anim.Run.Running());
    ASSERT_EQ(frames.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(frames[size_t(k - 1)] == plain[size_t(k - 1)]) << k;
}

// A component chosen on the ribbon right after the results are loaded leaves
// the deformation factor as the loading set it (none): "Anim" then grows the
// set's own deformed shape, so the frames differ, and the end leaves the
// factor unset again.
TEST_F(AnimationWindowTest, ARibbonComponentAfterLoadingAnimates) {
    // The results of a run loaded as the program loads them.
    {
        QFile f(dir.filePath("rama.WYN"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::SmallFrame().Text());
    }
    ASSERT_TRUE(test::WriteModel(dir.filePath("rama.klt")));
    windows.Form2->resize(1000, 700);
    windows.LoadResults(store, 1, dir.filePath("rama.WYN"));
    ASSERT_EQ(store.ResultsLoaded, 1);
    ResultViewState& state = *windows.ResultView;
    ASSERT_EQ(state.DeformationFactor, 0.0f);
    store.Options.AnimationRepeats = 1;
    store.Options.AnimationDelayMs = 0;

    // "Przemieszczenia" > "x" on the ribbon's page "Widok".
    TForm2& w = *windows.Form2;
    w.Frame().Bar->SetActivePage(QStringLiteral("Widok"));
    auto* family = w.RibbonControl<QToolButton>(Ribbon::NodeResultsMenu1);
    ASSERT_TRUE(family && family->menu());
    QMenu* menu = family->menu();
    QAction* x = w.findChild<QAction*>(QStringLiteral("X1"));
    ASSERT_TRUE(x);
    QTimer::singleShot(0, menu, [menu, x] {
        ASSERT_TRUE(test::WaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(x).center());
    });
    QTest::mouseClick(family, Qt::LeftButton);
    ASSERT_EQ(store.Counters.NodeComponent, 1);
    ASSERT_TRUE(state.NodeMode);

    std::vector<float> scales; // the deformation scale each frame is drawn with
    QObject::connect(&anim.Timer, &QTimer::timeout, &tray, [&] {
        if (anim.Run.CapturedFrames() > int(scales.size())) scales.push_back(store.Counters.DeformationScale);
    });
    TForm14& f14 = *windows.Palettes->Form14;
    f14.Form14Rozwin();
    QTest::mouseClick(f14.SpeedButton4, Qt::LeftButton); // "Anim"
    QTRY_VERIFY(!anim.Run.Running());
    ASSERT_EQ(store.AnimationFrames.size(), 5u);
    ASSERT_EQ(scales.size(), 5u);
    ASSERT_GT(store.Counters.DeformationBase, 0.0f);
    for (int k = 1; k <= 5; ++k) // frame k: k/5 of the set's own scale
        EXPECT_FLOAT_EQ(scales[size_t(k - 1)], store.Counters.DeformationBase * float(k) / 5) << k;
    // The frames without their numbers (top right) and their legend.
    auto picture = [&](int k) {
        QImage f;
        EXPECT_TRUE(f.loadFromData(store.AnimationFrames[size_t(k)], "BMP"));
        return f.copy(0, 20, f.width() - 40, f.height() - 20);
    };
    EXPECT_NE(picture(0), picture(4)) << "the first and the last frame show the same shape";
    EXPECT_EQ(state.DeformationFactor, 0.0f);
    EXPECT_EQ(store.Counters.DeformationScale, 0.0f);
}

} // namespace
