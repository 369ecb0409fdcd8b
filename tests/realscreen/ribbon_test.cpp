// The ribbon's drop-down lists on a real screen: each list's field shows
// its longest item whole, and so does its list when it drops down, in both
// languages, whether its group stands on the page or is dropped down from
// its button.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "analysis/run_parameters.h"
#include "analysis/ui/analysis_dialog.h"
#include "editor/ui/ribbon_bar.h"
#include "realscreen/real_screen.h"

using namespace kelta;

TEST(RealScreenRibbon, EveryDropDownListShowsItsLongestItemWhole) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        for (RibbonName name : {Ribbon::RadioGroup1, Ribbon::ComboBox4}) {
            SCOPED_TRACE(name);
            auto* list = p.f2.RibbonControl<QComboBox>(name);
            ASSERT_TRUE(list);
            ASSERT_GT(list->count(), 1);
            // Its page brought up by a click on its tab, its group dropped
            // down where the page has no room for it.
            ASSERT_NO_FATAL_FAILURE(p.BringUp(list));
            RibbonGroup* group = test::RealProgram::GroupOf(list);
            ASSERT_TRUE(group);
            test::Shot(QStringLiteral("list-%1-%2").arg(name.Name(), language ? "en" : "pl"));
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_GE(test::ComboFieldWidth(list), fm.horizontalAdvance(list->itemText(i)))
                    << list->itemText(i).toStdString() << " in a field of " << test::ComboFieldWidth(list)
                    << " pixels";
            // Dropped down by a click, every item shows whole in the list.
            QTest::mouseClick(list, Qt::LeftButton);
            test::Settled(500);
            QAbstractItemView* items = list->view();
            if (!items->isVisible()) {
                // A click that only took the focus back from a dropped group.
                list->showPopup();
                test::Settled(500);
            }
            ASSERT_TRUE(items->isVisible());
            test::Shot(QStringLiteral("list-open-%1-%2").arg(name.Name(), language ? "en" : "pl"));
            const QFontMetrics itemFont(items->font());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_GE(items->visualRect(items->model()->index(i, 0)).width(),
                          itemFont.horizontalAdvance(list->itemText(i)) + 6)
                    << list->itemText(i).toStdString() << " in the open list";
            list->hidePopup();
            test::Settled(300);
            if (group->DropPanel()->isVisible()) {
                EXPECT_TRUE(test::ScreenArea().contains(
                    QRect(group->DropPanel()->mapToGlobal(QPoint(0, 0)), group->DropPanel()->size())));
                QTest::keyClick(group->DropPanel(), Qt::Key_Escape);
                group->DropPanel()->hide();
            }
        }
    }
}

namespace {

// The group of a ribbon control and the page it stands on.
QString PageOf(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<RibbonGroup*>(w))
            return w->parentWidget() ? w->parentWidget()->objectName() : QString();
    return {};
}

void TypeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

} // namespace

// A model opened from its file, in each language: "Statyka nieliniowa"
// chosen from the ribbon's list brings its group ("Liczba kroków",
// "Parametry NL") to the page "Model" as for a new model, and the steps typed
// there are the run's. "Dynamika nieliniowa" with Newmark and its damping:
// the integrator and the damping stay through the results shown and closed,
// the analysis dialog opens on them, and Newmark chosen again (on the ribbon
// and in the dialog) keeps the damping. The run's parameters are read as
// "Oblicz" gathers them: the steps, Newmark's code 4, the two coefficients.
TEST(RealScreenRibbon, AnOpenedModelsAnalysisGroupsShowAndKeepTheirValues) {
    KELTA_REAL_SCREEN_OR_SKIP();
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        test::RealProgram p;
        p.OpenIn(language);
        TForm19& dialog = *p.windows.Form19;
        auto gathered = [&] { return GatherRunParameters(dialog.Values(), p.store.Options, language); };

        QComboBox* kinds = p.f2.AnalysisParameters().Kind;
        p.ShowPageOf(kinds);
        test::ChooseFromList(kinds, NonlinearStatics);
        ASSERT_EQ(dialog.Kind(), int(NonlinearStatics));
        auto* steps = p.f2.RibbonControl<QSpinBox>(Ribbon::SpinEdit11);
        ASSERT_TRUE(steps);
        EXPECT_EQ(PageOf(steps), "Model") << "the nonlinear statics group stayed on its page";
        ASSERT_NO_FATAL_FAILURE(p.BringUp(steps));
        test::Shot(QStringLiteral("nonlinear-steps-") + (language ? "en" : "pl"));
        EXPECT_TRUE(p.f2.RibbonControl<QToolButton>(Ribbon::Button2)->isVisible()); // "Parametry NL"
        TypeInto(steps, QStringLiteral("7"));
        test::Settled(1000);
        std::optional<RunParameters> run = gathered();
        ASSERT_TRUE(run);
        EXPECT_EQ(run->I[2], 7) << "the run's steps";

        p.ShowPageOf(kinds);
        test::ChooseFromList(kinds, NonlinearDynamics);
        auto* newmark = p.f2.RibbonControl<QToolButton>(Ribbon::SpeedButton71);
        ASSERT_TRUE(newmark);
        ASSERT_NO_FATAL_FAILURE(p.BringUp(newmark));
        QTest::mouseClick(newmark, Qt::LeftButton);
        test::Settled(1000);
        QLineEdit* mass = p.f2.RibbonEdit(6);
        QLineEdit* stiffness = p.f2.RibbonEdit(7);
        ASSERT_NO_FATAL_FAILURE(p.BringUp(mass));
        TypeInto(mass, QStringLiteral("0,05"));
        ASSERT_NO_FATAL_FAILURE(p.BringUp(stiffness));
        TypeInto(stiffness, QStringLiteral("0,002"));
        ASSERT_NO_FATAL_FAILURE(p.BringUp(newmark));
        QTest::mouseClick(newmark, Qt::LeftButton); // Newmark again
        test::Settled(1000);
        EXPECT_EQ(mass->text(), "0,05");
        EXPECT_EQ(stiffness->text(), "0,002");

        // Results shown and closed: the list shows the run's kind meanwhile.
        p.LoadResults();
        p.Click(Ribbon::SpeedButton100); // "Model"
        ASSERT_EQ(p.store.ResultsLoaded, 0);
        // The dialog as the user opens it: on Newmark with the damping typed.
        p.f1.Obliczenia->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return dialog.isVisible(); }, test::EventDeadline));
        test::Settled();
        test::Shot(QStringLiteral("dialog-newmark-") + (language ? "en" : "pl"));
        EXPECT_EQ(dialog.Kind(), int(NonlinearDynamics));
        EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), 1);
        EXPECT_EQ(dialog.Edit5->text(), "0,05");
        EXPECT_EQ(dialog.Edit6->text(), "0,002");
        auto* newmarkItem = dialog.RadioGroup2->findChildren<QRadioButton*>().value(1);
        ASSERT_TRUE(newmarkItem);
        QTest::mouseClick(newmarkItem, Qt::LeftButton, {}, QPoint(8, newmarkItem->height() / 2));
        test::Settled(1000);
        EXPECT_EQ(dialog.Edit5->text(), "0,05");
        EXPECT_EQ(dialog.Edit6->text(), "0,002");
        run = gathered();
        ASSERT_TRUE(run);
        EXPECT_EQ(run->I[1], 4) << "nonlinear dynamics with Newmark";
        EXPECT_FLOAT_EQ(run->R[2], 0.05f);
        EXPECT_FLOAT_EQ(run->R[3], 0.002f);
        QTest::mouseClick(dialog.BitBtn5, Qt::LeftButton); // "Zamknij"
    }
}
