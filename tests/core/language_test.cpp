#include <gtest/gtest.h>

#include <vector>

#include "core/language.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"

using namespace kelta;

namespace {

// Records which windows were asked to re-caption themselves.
struct Calls {
    std::vector<std::string> log;
};
struct FakeResults : QuietResultWindows {
    Calls& c;
    explicit FakeResults(Calls& calls) : c(calls) {}
    void ActivateForm3() override { c.log.push_back("chart"); }
    void ActivateForm14() override { c.log.push_back("node palette"); }
    void ActivateForm15() override { c.log.push_back("element palette"); }
    void ActivateForm17() override { c.log.push_back("animation"); }
    void ActivateUnitWykres() override { c.log.push_back("section diagram"); }
};
struct FakeEntry : QuietEntryWindows {
    Calls& c;
    explicit FakeEntry(Calls& calls) : c(calls) {}
    void Form5Activate() override { c.log.push_back("group list"); }
    void ActivateWindows() override { c.log.push_back("tool windows"); }
    void ActivateLabelWindows() override { c.log.push_back("label windows"); }
};
struct FakeAnalysis : QuietAnalysis {
    Calls& c;
    explicit FakeAnalysis(Calls& calls) : c(calls) {}
    void AnalysisDialogActivate() override { c.log.push_back("analysis dialog"); }
};

} // namespace

TEST(Language, CategoryNamesInBothLanguages) {
    EXPECT_EQ(SchemeCategoryNames(LanguagePolish),
              (std::array<QString, 6>{"Inne", "Stałe", "Wiatr", "Śnieg", "Zmienne", "Temp"}));
    EXPECT_EQ(SchemeCategoryNames(LanguageEnglish),
              (std::array<QString, 6>{"Other", "Permanent", "Wind", "Snow", "Variable", "Temp"}));
    EXPECT_TRUE(SchemeCategoryName(LanguagePolish, 6).isEmpty());
}

TEST(Language, SwitchSetsFlagCategoriesAndGroupZeroAndActivatesWindows) {
    ModelStore store;
    Calls calls;
    FakeResults results(calls);
    FakeEntry entry(calls);
    FakeAnalysis analysis(calls);
    Neighbours nb = Neighbours::Defaults();
    nb.Install(results);
    nb.Install(entry);
    nb.Install(analysis);

    store.Register.GroupName(0) = QStringLiteral("WSZYSTKO");
    SwitchLanguage(store, LanguageEnglish, nb);
    EXPECT_EQ(store.Language, LanguageEnglish);
    EXPECT_EQ(store.Settings.CategoryNames[1], QStringLiteral("Permanent"));
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"chart", "group list", "tool windows", "label windows",
                                                   "node palette", "element palette", "animation",
                                                   "analysis dialog", "section diagram"}));

    SwitchLanguage(store, LanguagePolish, nb);
    EXPECT_EQ(store.Language, LanguagePolish);
    EXPECT_EQ(store.Settings.CategoryNames[3], QStringLiteral("Śnieg"));
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));
}

TEST(Language, AnalysisDialogLists) {
    // Linear dynamics (2) adds the reduced method to the two integrations.
    EXPECT_EQ(IntegrationAlgorithmItems(LanguagePolish, 3),
              (QStringList{"Różnic centralnych", "Metoda Newmarka"}));
    EXPECT_EQ(IntegrationAlgorithmItems(LanguageEnglish, 2),
              (QStringList{"C. Difference method", "Newmark's method", "Reduced method"}));
    EXPECT_EQ(IntegrationAlgorithmItems(LanguagePolish, 2).last(), QStringLiteral("Metoda Redukcyjna"));
    EXPECT_EQ(MassMatrixItems(LanguagePolish), (QStringList{"Diag.", "Pełna"}));
    EXPECT_EQ(MassMatrixItems(LanguageEnglish), (QStringList{"Diag.", "Full"}));
}
