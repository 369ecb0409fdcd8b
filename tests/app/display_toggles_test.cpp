// The model window's display switches clicked as the user clicks them: each
// switch, its twin, the options dialog's mirror and the number of repaints.

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include "core/ui/options_dialog.h"
#include "editor_window_fixture.h"
#include "view/model_drawing.h"

using namespace kelta;

namespace {

struct DisplayToggles : test::EditorWindowFixture {
    int overlays = 0; // values drawn over the picture without a repaint
    void SetUp() override {
        EditorWindowFixture::SetUp();
        f2->LoadValuesHook = [this] { ++overlays; };
        f2->SupportValuesHook = [this] { ++overlays; };
    }
    void Click(QAbstractButton* b) { test::ClickButton(b); }
    bool OptionsBox(const char* name) const {
        return windows->PagesDlg->findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    }
};

} // namespace

TEST_F(DisplayToggles, TwinsMirrorsAndRepaints) {
    struct Row {
        const char* what;
        RibbonName clicked;
        bool loadsDown, supportsDown;
        RibbonName twin;     // the box that follows the clicked one
        const char* options; // the options dialog's box that follows ("" none)
        int repaints;
        int overlays;
    };
    const Row rows[] = {
        // "Wartości" beside a released "Pokaż" only mirrors.
        {"load values, loads up", Ribbon::CheckBox8, false, true, Ribbon::CheckBox19, "WartosciObciazen1", 0,
         0},
        {"load values twin, loads up", Ribbon::CheckBox19, false, true, Ribbon::CheckBox8,
         "WartosciObciazen1", 0, 0},
        {"support values, supports up", Ribbon::CheckBox22, true, false, Ribbon::CheckBox5, "WartosciWB", 0,
         0},
        // Switched off beside a pressed "Pokaż": one redraw without them
        // (the twin's handler runs the box's handler once more).
        {"load values off", Ribbon::CheckBox8, true, true, Ribbon::CheckBox19, "WartosciObciazen1", 2, 0},
        {"support values off", Ribbon::CheckBox5, true, true, Ribbon::CheckBox22, "WartosciWB", 1, 0},
        {"support values off from the twin", Ribbon::CheckBox22, true, true, Ribbon::CheckBox5, "WartosciWB",
         1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        f2->Numbering().ShowLoads->setChecked(r.loadsDown);
        f2->Numbering().ShowSupports->setChecked(r.supportsDown);
        auto* box = Find<QCheckBox>(r.clicked);
        auto* twin = Find<QCheckBox>(r.twin);
        ASSERT_TRUE(box->isChecked()); // all four are on at start
        repaints = overlays = 0;
        Click(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(twin->isChecked());
        EXPECT_FALSE(OptionsBox(r.options));
        EXPECT_EQ(repaints, r.repaints);
        EXPECT_EQ(overlays, r.overlays);
        Click(box); // back on
        EXPECT_TRUE(twin->isChecked());
        EXPECT_TRUE(OptionsBox(r.options));
    }
    // Switched on beside the pressed button, the values go over the picture.
    f2->Numbering().ShowLoads->setChecked(true);
    f2->Numbering().LoadValues->setChecked(false);
    repaints = overlays = 0;
    Click(f2->Numbering().LoadValues);
    EXPECT_EQ(repaints, 0);
    EXPECT_GE(overlays, 1);

    // "Bez tła" copies its state to its twin, with no redraw.
    repaints = 0;
    Click(Find<QCheckBox>(Ribbon::CheckBox18));
    EXPECT_TRUE(f2->Charts().NoBackground->isChecked());
    Click(f2->Charts().NoBackground);
    EXPECT_FALSE(Find<QCheckBox>(Ribbon::CheckBox18)->isChecked());
    EXPECT_EQ(repaints, 0);
    // "Elementy" of "Widok" gives its state to "Elementy" of "Numerowanie".
    Click(Find<QCheckBox>(Ribbon::CheckBox23));
    EXPECT_TRUE(f2->Numbering().MeshElements->isChecked());
}

TEST_F(DisplayToggles, ShowLoadsResetsTheScaleAndFillsAnEmptyFilter) {
    store.LoadArrowScale = 2.5f;
    Click(f2->Numbering().ShowLoads); // released
    EXPECT_EQ(store.LoadArrowScale, 1.0f);
    EXPECT_TRUE(store.Counters.LoadFilter.Empty());
    EXPECT_FALSE(f2->Numbering().ShowLoadsView->isChecked());
    store.Settings.MeshView = 1;
    store.Settings.ModelView = 0;
    store.LoadArrowScale = 3.0f;
    Click(f2->Numbering().ShowLoadsView); // the twin presses it again
    EXPECT_TRUE(f2->Numbering().ShowLoads->isChecked());
    EXPECT_EQ(store.LoadArrowScale, 1.0f);
    EXPECT_EQ(store.Counters.LoadFilter, SetofByte{0});
    // A filter chosen before stays.
    Click(f2->Numbering().ShowLoads);
    store.Counters.LoadFilter = SetofByte{3};
    Click(f2->Numbering().ShowLoads);
    EXPECT_TRUE(f2->Numbering().ShowLoads->isChecked());
    EXPECT_EQ(store.Counters.LoadFilter, SetofByte{3});
}

TEST_F(DisplayToggles, UnselectLeavesNothingOnAndRedrawsOnceMore) {
    store.AddObject(KindPoint);
    store.Obj(1).Selected = 1;
    for (RibbonName name : {Ribbon::CheckBox1, Ribbon::CheckBox10, Ribbon::CheckBox16, Ribbon::CheckBox24})
        Find<QCheckBox>(name)->setChecked(true);
    ASSERT_TRUE(f2->Numbering().MeshNodes->isChecked()); // "Węzły" followed its twin
    repaints = 0;
    Click(f2->Numbering().Unselect);
    for (QCheckBox* box : f2->Numbering().Labels)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (RibbonName name : {Ribbon::CheckBox20, Ribbon::CheckBox21, Ribbon::CheckBox23, Ribbon::CheckBox24})
        EXPECT_FALSE(Find<QCheckBox>(name)->isChecked()) << name;
    EXPECT_EQ(store.Obj(1).Selected, 0);
    // Three label boxes and "Węzły" redraw as they go off ("Węzły" of
    // "Widok" only follows), then the final redraw.
    EXPECT_EQ(repaints, 4 + 1);
}

TEST_F(DisplayToggles, NumberingReleasesSetTheToolWindowsBoxes) {
    const std::pair<RibbonName, int> boxes[] = {
        {Ribbon::CheckBox1, 4}, {Ribbon::CheckBox3, 8}, {Ribbon::CheckBox7, 9}};
    for (auto [name, form] : boxes) {
        Click(Find<QCheckBox>(name)); // on: the window numbers again
        EXPECT_FALSE(entry.noNumbering.at(form)) << name;
        Click(Find<QCheckBox>(name));
        EXPECT_TRUE(entry.noNumbering.at(form)) << name;
    }
    // "Orientacja" on draws its marks over the picture without a redraw.
    repaints = 0;
    Click(f2->Numbering().Labels[size_t(LabelLayer::Orientation)]);
    EXPECT_EQ(repaints, 0);
    Click(f2->Numbering().Labels[size_t(LabelLayer::Orientation)]);
    EXPECT_EQ(repaints, 1);
}
