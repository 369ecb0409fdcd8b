#include <gtest/gtest.h>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/options.h"
#include "core/quiet_services.h"

using namespace kelta;

TEST(Options, MergePrecisionCheck) {
    struct Case {
        const char* text;
        int message;
        double value;
    };
    const Case cases[] = {
        {"0,001", 0, 0.001}, {"0.01", 0, 0.01}, {" 1E-4 ", 0, 0.0001}, {"0", 15, 0},     {"0,0", 15, 0},
        {"-0,5", 15, 0},     {"abc", 16, 0},    {"", 16, 0},           {"0,0,1", 16, 0},
    };
    for (const Case& c : cases) {
        const ValueCheck r = CheckMergePrecision(QString::fromUtf8(c.text));
        EXPECT_EQ(r.Message, c.message) << c.text;
        EXPECT_EQ(r.Value.has_value(), c.message == 0) << c.text;
        if (r.Value) {
            EXPECT_DOUBLE_EQ(*r.Value, c.value) << c.text;
        }
    }
}

TEST(Options, MaxElementSizeCheck) {
    struct Case {
        const char* text;
        double merge;
        int message;
    };
    const Case cases[] = {
        {"0,2", 0.001, 0}, {"0,10", 0.001, 0},    {"0", 0.001, 15}, {"-0,2", 0.001, 15}, {"0,001", 0.001, 15},
        {"0,2", 0.2, 15},  {"0,0005", 0.001, 15}, {"a", 0.001, 16}, {"0,2a", 0.001, 16},
    };
    for (const Case& c : cases) {
        const ValueCheck r = CheckMaxElementSize(QString::fromUtf8(c.text), c.merge);
        EXPECT_EQ(r.Message, c.message) << c.text << " / " << c.merge;
        EXPECT_EQ(r.Value.has_value(), c.message == 0) << c.text;
    }
}

TEST(Options, OkCheck) {
    struct Case {
        double merge, max;
        int message;
        OptionsField focus;
    };
    const Case cases[] = {
        {0.001, 0.2, 0, OptionsField::None},          {0.2, 0.2, 15, OptionsField::MaxElementSize},
        {0.5, 0.2, 15, OptionsField::MaxElementSize}, {0.001, 0, 15, OptionsField::MaxElementSize},
        {0, 0.2, 15, OptionsField::MergePrecision},   {-1, 0.2, 15, OptionsField::MergePrecision},
    };
    for (const Case& c : cases) {
        const OkCheck r = CheckOnOk(c.merge, c.max);
        EXPECT_EQ(r.Message, c.message) << c.merge << " " << c.max;
        EXPECT_EQ(r.Focus, c.focus) << c.merge << " " << c.max;
    }
}

namespace {
struct SizeEdits : QuietEntryWindows {
    QString text;
    void SetMaxElementSizeEdits(const QString& t) override { text = t; }
};
} // namespace

TEST(Options, EditsChangeNothingBeforeAModelAndRefusedValuesNeverTakeEffect) {
    ModelStore store;
    SizeEdits entry;
    Neighbours nb = Neighbours::Defaults();
    nb.Install(entry);
    store.Settings.ModelLoaded = 0;
    EXPECT_EQ(ApplyMergePrecision(store, "0,05"), 0);
    EXPECT_EQ(ApplyMaxElementSize(store, nb, "0,5"), 0);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.001f);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.2f);

    store.Settings.ModelLoaded = 1;
    EXPECT_EQ(ApplyMergePrecision(store, "0,01"), 0);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.01f);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision2, 0.0001f);
    EXPECT_EQ(ApplyMergePrecision(store, "0"), 15);
    EXPECT_EQ(ApplyMergePrecision(store, "x"), 16);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.01f);

    EXPECT_EQ(ApplyMaxElementSize(store, nb, "0,5"), 0);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.5f);
    EXPECT_EQ(entry.text, "0,5");
    EXPECT_EQ(ApplyMaxElementSize(store, nb, "0"), 15);
    EXPECT_EQ(ApplyMaxElementSize(store, nb, "q"), 16);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.5f);
    EXPECT_EQ(entry.text, "0,5");
}

namespace {
struct MarksEditor : QuietModelWindow {
    int marks = 0, repaints = 0;
    void ShowDivisionMarks() override { ++marks; }
    void Repaint() override { ++repaints; }
};
} // namespace

TEST(Options, RebuildAllDividesLinesOnlyWhileTheModelIsShown) {
    ModelStore store;
    MarksEditor editor;
    Neighbours nb = Neighbours::Defaults();
    nb.Install(editor);
    store.Settings.ModelLoaded = 1;
    store.AddObject(KindPoint);
    store.AddObject(KindLine);
    store.AddObject(KindLine);
    std::vector<int> divided;
    auto division = [&](ModelStore&, int num) {
        divided.push_back(num);
        return 1;
    };

    store.Settings.ModelView = 0; // the mesh is shown
    EXPECT_FALSE(RebuildAll(store, nb, division));
    EXPECT_TRUE(divided.empty());
    EXPECT_EQ(store.Undo.Position(), 0);

    store.Settings.ModelView = 1;
    EXPECT_TRUE(RebuildAll(store, nb, division));
    EXPECT_EQ(divided, (std::vector<int>{2, 3}));
    EXPECT_EQ(store.Undo.Position(), 1);
    EXPECT_EQ(editor.marks, 1);
    EXPECT_EQ(editor.repaints, 1);
}

TEST(Options, SolverPageLayoutAndBlocks) {
    OptionsSettings o;
    SolverPageLayout l = SolverLayout(o);
    EXPECT_TRUE(l.DirectMethod);
    EXPECT_FALSE(l.IterativePanel);
    EXPECT_FALSE(l.BlockLists);
    o.DirectMethod = 1;
    EXPECT_TRUE(SolverLayout(o).BlockLists);
    o.Solving = 1;
    l = SolverLayout(o);
    EXPECT_FALSE(l.DirectMethod);
    EXPECT_TRUE(l.IterativePanel);
    EXPECT_FALSE(l.BlockLists);

    ModelStore store;
    store.Register.GroupName(1) = "Slupy";
    store.Register.GroupName(2) = "Belki";
    store.Register.GroupName(3) = "unused";
    store.Counters.GroupCount = 2;
    EXPECT_EQ(BlockGroupChoices(store), (QStringList{"Slupy", "Belki"}));
    EXPECT_EQ(BlockLine(2, "Belki"), "2 :Belki");
}
