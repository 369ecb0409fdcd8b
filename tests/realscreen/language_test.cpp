// The chosen language on a real screen: it stays through the results and
// back to the model, and no window shows a text of the other language.

#include "realscreen/real_screen.h"

using namespace kelta;

namespace {

QStringList WrongTexts(uint8_t language) {
    QStringList wrong;
    for (QWidget* w : test::ShownWindows())
        for (const QString& t : test::OtherLanguage(w, language))
            wrong << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + t;
    return wrong;
}

QStringList Faults() {
    QStringList out;
    for (QWidget* w : test::ShownWindows())
        for (const QString& t : test::OverlapsAndCuts(w))
            out << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + t;
    return out;
}

} // namespace

TEST(RealScreenLanguage, EnglishStaysThroughTheResultsAndBack) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    test::Shot("model-pl");
    p.Language(1);
    test::Shot("model-en");
    EXPECT_TRUE(WrongTexts(1).isEmpty()) << WrongTexts(1).join('\n').toStdString();
    EXPECT_TRUE(Faults().isEmpty()) << Faults().join('\n').toStdString();
    p.LoadResults();
    test::Shot("results-en");
    EXPECT_EQ(p.store.Language, 1);
    EXPECT_TRUE(WrongTexts(1).isEmpty()) << WrongTexts(1).join('\n').toStdString();
    p.Click("SpeedButton100"); // "Model"
    test::Shot("back-en");
    EXPECT_EQ(p.store.Language, 1);
    EXPECT_TRUE(WrongTexts(1).isEmpty()) << WrongTexts(1).join('\n').toStdString();
    EXPECT_TRUE(Faults().isEmpty()) << Faults().join('\n').toStdString();
}
