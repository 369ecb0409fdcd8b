#include <gtest/gtest.h>

#include "analysis/binary_results.h"
#include "analysis/results_view_controls.h"
#include "analysis/run_parameters.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/options.h"
#include "core/quiet_services.h"

namespace kelta {
namespace {

// The analysis kind list follows the run parameters: every kind the dialog
// gathers is told back as itself (after a nonlinear run the list, and the
// dialog opened from it, show the nonlinear kind); parameters that name no
// kind leave the list as it is.
TEST(ResultsViewControls, AnalysisKindFromTheRun) {
    for (int kind = LinearStatics; kind <= Spectral; ++kind) {
        AnalysisDialogValues v;
        v.Kind = kind;
        for (int algorithm : {0, 1, 2}) {
            v.Algorithm = algorithm;
            const auto p = GatherRunParameters(v, OptionsSettings{}, 0, nullptr);
            ASSERT_TRUE(p) << kind;
            EXPECT_EQ(AnalysisKindItem(p->I), kind) << kind << " algorithm " << algorithm;
        }
    }
    struct Case {
        int32_t kind, method;
        int item;
    };
    const Case cases[] = {{3, 0, -1}, {-1, 0, -1}, {1, -5, -1}, {0, -1, -1}};
    for (const Case& c : cases) {
        std::array<int32_t, 16> run{};
        run[0] = c.kind;
        run[1] = c.method;
        EXPECT_EQ(AnalysisKindItem(run), c.item) << c.kind << " " << c.method;
    }
}

// Every result set is listed after "NONE", also beyond the model's load
// schemes (the modes of an eigenproblem), as far as the spin box reaches.
TEST(ResultsViewControls, SchemeListNamesEverySet) {
    ResultsFileInfo info;
    info.Sets = 5;
    info.SetNames = {"A", "B", "C", "D", "E"};
    EXPECT_EQ(ResultsSchemeList(info), (QStringList{"NONE", "A", "B", "C", "D", "E"}));
    info.Sets = 0;
    EXPECT_EQ(ResultsSchemeList(info), QStringList{"NONE"});
    info.Sets = 5;
    const SchemeSpinSetup spin = SchemeSpinFor(info);
    EXPECT_EQ(spin.Maximum, 5);
    EXPECT_EQ(spin.Count, "5");
    EXPECT_EQ(spin.Name, "A");
    info.RunIntegers[0] = 2; // spectral: one set, disabled, no count
    const SchemeSpinSetup spectral = SchemeSpinFor(info);
    EXPECT_EQ(spectral.Maximum, 1);
    EXPECT_FALSE(spectral.Enabled);
    EXPECT_TRUE(spectral.Count.isEmpty());
}

// The scheme spin box: with the model shown a value out of range moves to
// the maximum and nothing more; without results the loads are shown again;
// with the mesh or results shown the multiple diagram ends and the scheme
// is loaded.
TEST(ResultsViewControls, SchemeSpinChange) {
    ModelStore s;
    s.Settings.ModelView = 1;
    SchemeSpinChange c = SpinEdit1Change(s, 7, 1, 4, 5);
    EXPECT_TRUE(c.MoveToMaximum);
    EXPECT_FALSE(c.ShowScheme || c.RefreshLoads);
    EXPECT_EQ(c.ListIndex, -1);
    EXPECT_TRUE(SpinEdit1Change(s, 0, 0, 4, 5).MoveToMaximum); // the minimum becomes 1
    c = SpinEdit1Change(s, 3, 1, 4, 5);
    EXPECT_EQ(c.ListIndex, 3);
    EXPECT_TRUE(c.RefreshLoads);
    EXPECT_FALSE(c.ShowScheme);
    s.ResultsLoaded = 1;
    c = SpinEdit1Change(s, 3, 1, 4, 5);
    EXPECT_TRUE(c.ShowScheme);
    EXPECT_FALSE(c.RefreshLoads || c.UncheckMultiple);
    s.Settings.ModelView = 0;
    c = SpinEdit1Change(s, 3, 1, 4, 5);
    EXPECT_TRUE(c.ShowScheme && c.UncheckMultiple);
}

// "+GRAV" follows the scheme shown in the model: enabled for a permanent
// scheme, down exactly when a gravity entry (3.4) belongs to it; the mode
// after the change is Select while the quick 2D supports window is open.
TEST(ResultsViewControls, SchemeSpinChangeSetsGravityAndTheMode) {
    ModelStore s;
    s.Settings.ModelView = 1;
    auto entry = [&s](uint8_t group, uint8_t kind, const char* scheme) {
        RegisterEntry& e = s.Register.Entry(++s.Register.Count);
        e.Group = group;
        e.Kind = kind;
        e.Cells[1] = QString::fromLatin1(scheme);
    };
    entry(3, 4, "2");  // gravity of scheme 2
    entry(3, 1, "3");  // a point load of scheme 3
    entry(2, 4, "3");  // not a load entry
    struct Case {
        int scheme, category;
        bool support2D, enabled, down;
    };
    const Case cases[] = {
        {2, 1, false, true, true},   // permanent, with gravity
        {2, 2, true, false, true},   // wind: the entry still shows the button down
        {3, 1, false, true, false},  // no gravity entry of its own
        {1, -1, true, false, false}, // no category
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " category " << c.category);
        const SchemeSpinChange ch = SpinEdit1Change(s, c.scheme, 1, 4, 5, c.category, c.support2D);
        EXPECT_TRUE(ch.SetGravity);
        EXPECT_EQ(ch.GravityEnabled, c.enabled);
        EXPECT_EQ(ch.GravityDown, c.down);
        EXPECT_EQ(ch.SelectMode, c.support2D);
    }
    // Out of range nothing but the move to the maximum; with the mesh or
    // results shown the button is left alone.
    EXPECT_FALSE(SpinEdit1Change(s, 9, 1, 4, 5, 1, true).SetGravity);
    s.Settings.ModelView = 0;
    const SchemeSpinChange mesh = SpinEdit1Change(s, 2, 1, 4, 5, 1, true);
    EXPECT_FALSE(mesh.SetGravity);
    EXPECT_TRUE(mesh.SelectMode);
}

struct RecordingMessages : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return mrOk;
    }
};

// A rewrite that cannot be made is told to the user in the current
// language, naming the file.
TEST(ResultsViewControls, AFailedRewriteIsReported) {
    ModelStore s;
    ResultsFile closed;
    closed.Info().Path = QStringLiteral("/nowhere/rama.BIT");
    RecordingMessages m;
    EXPECT_FALSE(RewriteResults(s, closed, false, m));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Nie można zapisać zbioru /nowhere/rama.BIT")) << m.texts[0].toStdString();
    s.Language = 1;
    EXPECT_FALSE(RewriteResults(s, closed, true, m));
    EXPECT_TRUE(m.texts[1].startsWith("Cannot write the file /nowhere/rama.BIT"));
}

} // namespace
} // namespace kelta
