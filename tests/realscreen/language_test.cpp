// The chosen language on a real screen: it stays through the results, a
// reload of them and the return to the model, whatever language the model
// file was saved in, and no window shows a text of the other language, a
// cut text or two texts over each other.

#include "realscreen/real_screen.h"

#include <QSpinBox>

using namespace kelta;

namespace {

QStringList WrongTexts(uint8_t language) {
    QStringList wrong;
    for (QWidget* w : test::ShownWindows()) {
        for (const QString& t : test::OtherLanguage(w, language))
            wrong << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + t;
        for (const QString& t : test::OverlapsAndCuts(w))
            wrong << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + t;
    }
    return wrong;
}

} // namespace

TEST(RealScreenLanguage, TheChosenLanguageStaysThroughTheResultsAndBack) {
    KELTA_REAL_SCREEN_OR_SKIP();
    // A model saved in one language, the other one chosen.
    for (const uint8_t chosen : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(chosen == 1 ? "English chosen" : "Polish chosen");
        test::RealProgram p;
        ASSERT_TRUE(test::WriteSchemeFrame(p.model, uint8_t(1 - chosen)));
        p.Open(p.model);
        p.Language(chosen);
        const QString tag = chosen == 1 ? QStringLiteral("en") : QStringLiteral("pl");
        test::Shot(QStringLiteral("model-") + tag);
        EXPECT_TRUE(WrongTexts(chosen).isEmpty()) << WrongTexts(chosen).join('\n').toStdString();
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE(load == 1 ? "results loaded" : "results loaded again");
            p.LoadResults();
            test::Shot(QStringLiteral("results-%1-%2").arg(tag).arg(load));
            EXPECT_EQ(p.store.Language, chosen);
            EXPECT_TRUE(WrongTexts(chosen).isEmpty()) << WrongTexts(chosen).join('\n').toStdString();
        }
        p.Click(Ribbon::SpeedButton100); // "Model"
        test::Shot(QStringLiteral("back-") + tag);
        EXPECT_EQ(p.store.Language, chosen);
        // The scheme spin, the scheme's name and the scheme list name one
        // scheme.
        const int scheme = p.f2.Side().Scheme->value();
        EXPECT_EQ(p.f2.SchemeBar().Schemes->currentIndex(), scheme);
        EXPECT_TRUE(p.f2.Side().SchemeName->text().isEmpty() ||
                    p.f2.Side().SchemeName->text() == p.f2.SchemeBar().Schemes->currentText())
            << p.f2.Side().SchemeName->text().toStdString() << " beside scheme " << scheme;
        EXPECT_TRUE(WrongTexts(chosen).isEmpty()) << WrongTexts(chosen).join('\n').toStdString();
    }
}
