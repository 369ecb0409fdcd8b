/*
 * Checks the texts that depend on the program's language, and the switch between Polish and
 * English. The switch is run on a real store with recording windows in place of three services,
 * whose shared log shows which windows were activated and in what order. The other tests call
 * plain functions that turn a language or a count into text, and compare the results word for
 * word.
 */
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
    // All three fakes write to this one log, so the order of calls across different services can
    // be compared, not just the order within each.
    std::vector<std::string> log;
};
// Holds a reference, so the Calls object must outlive the fake. Only the overridden calls leave an
// entry; anything else the switch might call here goes unrecorded.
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
    // The six names have indexes 0 to 5, so 6 is the first index past the end and must give an
    // empty name.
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

    // Starts from the Polish name so that the change to ALL below can only come from the switch.
    store.Register.GroupName(0) = QStringLiteral("WSZYSTKO");
    SwitchLanguage(store, LanguageEnglish, nb);
    EXPECT_EQ(store.Language, LanguageEnglish);
    EXPECT_EQ(store.Settings.CategoryNames[1], QStringLiteral("Permanent"));
    EXPECT_EQ(store.Register.GroupName(0), QStringLiteral("ALL"));
    // Compares the whole log, so a missing, repeated or reordered activation fails. The services
    // interleave: the chart and the node palette come from one fake, with three calls to another
    // between them.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"chart", "group list", "tool windows", "label windows",
                                                   "node palette", "element palette", "animation",
                                                   "analysis dialog", "section diagram"}));

    // Going back restores the Polish categories, but group zero keeps the name ALL.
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

// Counts in Polish messages take the noun's form the count asks for: the
// nominative singular for 1, the plural for 2-4 after any tens but the
// teens, the genitive plural otherwise.
TEST(PolishCounts, TheFormFollowsTheCount) {
    // The cases sit where the rule turns: 22 takes the form of 2, but 12 and 112 do not, as their
    // last two digits fall in the teens. 101 ends in 1 yet is not singular, and -3 takes the form
    // of 3 and keeps its sign.
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {0, "0 kroków"},     {1, "1 krok"},       {2, "2 kroki"},       {4, "4 kroki"},    {5, "5 kroków"},
        {11, "11 kroków"},   {12, "12 kroków"},   {14, "14 kroków"},    {21, "21 kroków"}, {22, "22 kroki"},
        {101, "101 kroków"}, {112, "112 kroków"}, {1004, "1004 kroki"}, {-3, "-3 kroki"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PolishCount(c.n, "krok", "kroki", "kroków"), QString::fromUtf8(c.text)) << c.n;
}
