// The scheme calculator's envelope on a real screen, driven by clicks: once
// the envelope of a component is computed, another scheme chosen is headed
// by its own component, not by the envelope's; and a page computed with
// nothing it can take says why, in both languages.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "realscreen/real_screen.h"
#include "results/scheme_switch.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"

using namespace kelta;

namespace {

TOblicz* Calculator() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TOblicz*>(w)) return c;
    return nullptr;
}

void Press(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    test::Settled();
}

bool EnvelopeHeading(const QString& heading) {
    return heading.startsWith(QLatin1String("Obwiednia")) || heading.startsWith(QLatin1String("Envelope"));
}

} // namespace

TEST(RealScreenEnvelope, AnotherSchemeAfterTheEnvelopeIsHeadedByItsOwnComponent) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    TForm2& f2 = p.f2;
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.LoadResults(); // two schemes: permanent and wind
        p.Click(Ribbon::SpeedButton122); // "Obwiednia"
        TOblicz* calc = Calculator();
        ASSERT_TRUE(calc && calc->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calc, test::EventDeadline));
        // "My" on the page's list of components, then "Oblicz".
        QRadioButton* my = nullptr;
        for (QRadioButton* r : calc->RadioGroup6->findChildren<QRadioButton*>())
            if (test::Shown(r->text()) == QLatin1String("My")) my = r;
        ASSERT_TRUE(my);
        // On its circle: a radio button stretched across its column takes
        // clicks on its circle and its text only.
        QTest::mouseClick(my, Qt::LeftButton, {}, QPoint(8, my->height() / 2));
        test::Settled(1000);
        ASSERT_TRUE(my->isChecked()) << "the click on My did not reach it";
        Press(calc->BitBtn9);
        ASSERT_EQ(p.answers.texts, QStringList()) << "the envelope was refused";
        const ResultViewState& view = *p.windows.ResultView;
        ASSERT_EQ(f2.Side().Scheme->maximum(), 4); // the two schemes and the envelope's MAX and MIN
        EXPECT_TRUE(EnvelopeHeading(view.ChartData.TytulY1)) << view.ChartData.TytulY1.toStdString();
        // The scheme toolbar's list on scheme 2, then the spin's keys down to
        // scheme 1: each is headed by the component alone.
        if (auto* chooser = p.windows.Obwiednia.get(); chooser && chooser->isVisible()) chooser->hide();
        test::ChooseFromList(f2.SchemeBar().Schemes, 2);
        EXPECT_EQ(f2.Side().Scheme->value(), 2);
        EXPECT_FALSE(EnvelopeHeading(view.ChartData.TytulY1)) << "scheme 2: " << view.ChartData.TytulY1.toStdString();
        test::Shot(QStringLiteral("envelope-then-scheme-2-") + (language ? "en" : "pl"));
        QTest::mouseClick(f2.Side().Scheme, Qt::LeftButton, {}, QPoint(5, f2.Side().Scheme->height() / 2));
        QTest::keyClick(f2.Side().Scheme, Qt::Key_Down);
        test::Settled();
        EXPECT_EQ(f2.Side().Scheme->value(), 1);
        EXPECT_FALSE(EnvelopeHeading(view.ChartData.TytulY1)) << "scheme 1: " << view.ChartData.TytulY1.toStdString();
        p.Click(Ribbon::SpeedButton100); // "Model"
    }
}

TEST(RealScreenEnvelope, APageComputedWithNothingToTakeSaysWhy) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    // Results whose two schemes are both of the category "Inne".
    test::WynBuilder other = test::SmallFrame();
    for (auto& s : other.Schemes)
        s.Category = 0;
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.LoadResults();
        TOblicz* calc = nullptr;
        struct Page {
            RibbonName button; // the ribbon's page button
            QPushButton* TOblicz::* none;
            QPushButton* TOblicz::* run;
        };
        for (const Page& page : {Page{Ribbon::SpeedButton121, &TOblicz::BitBtn2, &TOblicz::BitBtn4},
                                 Page{Ribbon::SpeedButton123, &TOblicz::BitBtn6, &TOblicz::BitBtn12},
                                 Page{Ribbon::SpeedButton122, &TOblicz::BitBtn10, &TOblicz::BitBtn9}}) {
            SCOPED_TRACE(page.button);
            p.Click(page.button);
            calc = Calculator();
            ASSERT_TRUE(calc && calc->isVisible());
            p.answers.texts.clear();
            Press(calc->*page.none); // "Odznacz wszystkie"
            Press(calc->*page.run);  // "Oblicz"
            ASSERT_EQ(p.answers.texts.size(), 1);
            const QStringList lines = p.answers.texts[0].split(QLatin1Char('\n'));
            EXPECT_GE(lines.size(), 2) << "no reason given: " << p.answers.texts[0].toStdString();
            EXPECT_TRUE(test::OtherLanguage(calc, language).isEmpty());
        }
        calc->OKBtnClick();
        // Every scheme of "Inne": the envelope names them.
        p.LoadResults(other);
        p.Click(Ribbon::SpeedButton122);
        calc = Calculator();
        p.answers.texts.clear();
        Press(calc->BitBtn11); // "Wybierz wszystkie"
        Press(calc->BitBtn9);
        ASSERT_EQ(p.answers.texts.size(), 1);
        const QString& text = p.answers.texts[0];
        for (const char* name : {"Ciezar wlasny", "Wiatr  z lewej"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name << " not named in: " << text.toStdString();
        calc->OKBtnClick();
        p.Click(Ribbon::SpeedButton100);
    }
}
