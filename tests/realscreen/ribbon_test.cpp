// The ribbon's drop-down lists on a real screen: each list's field shows
// its longest item whole, in both languages, whether its group stands on
// the page or is dropped down from its button.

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
        for (const char* name : {"RadioGroup1", "ComboBox4"}) {
            SCOPED_TRACE(name);
            auto* list = p.f2.RibbonControl<QComboBox>(name);
            ASSERT_TRUE(list);
            ASSERT_GT(list->count(), 1);
            // Its page brought up by a click on its tab, its group dropped
            // down where the page has no room for it.
            p.ShowPageOf(list);
            test::Settled();
            RibbonGroup* group = nullptr;
            // By the parents: a dropped group's list stands in its panel.
            for (QWidget* w = list->parentWidget(); w && !group; w = w->parentWidget())
                group = qobject_cast<RibbonGroup*>(w);
            ASSERT_TRUE(group);
            if (group->CurrentFit() == RibbonGroup::Dropped) {
                QTest::mouseClick(group->DropButton(), Qt::LeftButton);
                test::Settled();
            }
            ASSERT_TRUE(list->isVisible());
            test::Shot(QStringLiteral("list-%1-%2").arg(QString::fromLatin1(name), language ? "en" : "pl"));
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->count(); ++i)
                EXPECT_GE(test::ComboFieldWidth(list), fm.horizontalAdvance(list->itemText(i)))
                    << list->itemText(i).toStdString() << " in a field of " << test::ComboFieldWidth(list)
                    << " pixels";
            if (group->DropPanel()->isVisible()) {
                EXPECT_TRUE(test::ScreenArea().contains(
                    QRect(group->DropPanel()->mapToGlobal(QPoint(0, 0)), group->DropPanel()->size())));
                QTest::keyClick(group->DropPanel(), Qt::Key_Escape);
                group->DropPanel()->hide();
            }
        }
    }
}
