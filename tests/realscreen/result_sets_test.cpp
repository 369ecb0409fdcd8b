// The scheme toolbar's list of result sets on a real screen: once results
// are loaded, its field shows the longest set's name whole (a mode's
// frequency and period), in both languages, and the side panel's name of
// the shown set is whole too.

#include "realscreen/real_screen.h"

using namespace kelta;

TEST(RealScreenResultSets, TheListShowsTheLongestSetNameWhole) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    const test::WynBuilder modes = test::SmallFrameModes();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.LoadResults(modes);
        QComboBox* list = p.f2.SchemeBar().Schemes;
        ASSERT_EQ(list->count(), 4); // "NONE" and the three modes
        test::Shot(QStringLiteral("result-sets-") + (language ? "en" : "pl"));
        const QFontMetrics fm(list->font());
        for (int i = 1; i < list->count(); ++i)
            EXPECT_GE(test::ComboFieldWidth(list), fm.horizontalAdvance(list->itemText(i)))
                << list->itemText(i).toStdString() << " in a field of " << test::ComboFieldWidth(list)
                << " pixels";
        const QStringList faults = test::OverlapsAndCuts(&p.f2);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}
