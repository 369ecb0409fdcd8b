// The group an add goes into, the element type a name stands for, the
// five-button offers and the snap tray's grid.

#include <gtest/gtest.h>

#include "entry/entry_command.h"
#include "entry/entry_groups.h"
#include "entry/snap_grid.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

TEST(EntryGroups, GroupTextAsATable) {
    EntryFixture f;
    f.store.Counters.GroupCount = 2;
    f.store.Register.GroupName(1) = QStringLiteral("Slupy");
    f.store.Register.GroupName(2) = QStringLiteral("Rygle");
    struct Case {
        QString text;
        int group;
        int count; // groups after
    };
    const QString long21 = QStringLiteral("abcdefghijklmnopqrstu");
    for (const Case& c : {Case{"", 0, 2}, Case{" Slupy", 0, 2}, Case{"ALL", 0, 2}, Case{"all", 0, 2},
                          Case{"Rygle", 2, 2}, Case{"slupy", 3, 3}, Case{long21, 4, 4}, Case{long21, 4, 4}}) {
        const auto g = GroupForAdd(f.store, f.nb, c.text);
        ASSERT_TRUE(g) << c.text.toStdString();
        EXPECT_EQ(*g, c.group) << c.text.toStdString();
        EXPECT_EQ(f.store.Counters.GroupCount, c.count) << c.text.toStdString();
    }
    EXPECT_EQ(f.store.Register.GroupName(3), "slupy");
    EXPECT_EQ(f.store.Register.GroupName(4), "abcdefghijklmnopqrst");
    EXPECT_EQ(NormaliseGroupText(" x"), "ALL");
    EXPECT_EQ(GroupNames(f.store), (QStringList{"ALL", "Slupy", "Rygle", "slupy", "abcdefghijklmnopqrst"}));
}

TEST(EntryGroups, The256thGroupIsRefused) {
    EntryFixture f;
    f.store.Counters.GroupCount = MaxGroups;
    for (int g = 1; g <= MaxGroups; ++g)
        f.store.Register.GroupName(g) = QStringLiteral("G%1").arg(g);
    EXPECT_EQ(GroupForAdd(f.store, f.nb, "G255"), 255);
    EXPECT_FALSE(GroupForAdd(f.store, f.nb, "Nowa"));
    EXPECT_EQ(f.store.Counters.GroupCount, MaxGroups);
    EXPECT_EQ(f.messages.texts.back(), "Nie można utworzyć nowej grupy: model ma już 255 grup.");
}

TEST(EntryGroups, ElementTypeByName) {
    EXPECT_EQ(ElementTypeByName("TRUS-3D"), 1);
    EXPECT_EQ(ElementTypeByName("BEAM-3D"), 2);
    EXPECT_EQ(ElementTypeByName("FRICT"), 20);
    EXPECT_EQ(ElementTypeByName("NONE"), 0);
    EXPECT_EQ(ElementTypeByName("BRAK"), 0);
    EXPECT_EQ(ElementTypeByName("beam-3d"), 0);
}

TEST(EntryOffers, ToAllAnswersHoldForTheRestOfTheCommand) {
    EntryFixture f;
    OfferMemory memory = 0;
    f.Answer({mrYes, mrYesToAll});
    EXPECT_EQ(AskOffer(f.store, f.nb, "a", memory), OfferAnswer::Accept);
    EXPECT_EQ(AskOffer(f.store, f.nb, "b", memory), OfferAnswer::Accept);
    EXPECT_EQ(AskOffer(f.store, f.nb, "c", memory), OfferAnswer::Accept);
    EXPECT_EQ(f.messages.texts.size(), 2);
    EXPECT_EQ(memory, mrYesToAll);
    OfferMemory other = 0;
    f.Answer({mrNoToAll});
    EXPECT_EQ(AskOffer(f.store, f.nb, "d", other), OfferAnswer::Refuse);
    EXPECT_EQ(AskOffer(f.store, f.nb, "e", other), OfferAnswer::Refuse);
    EXPECT_EQ(f.messages.texts.size(), 3);
    f.Answer({mrCancel});
    OfferMemory third = 0;
    EXPECT_EQ(AskOffer(f.store, f.nb, "f", third), OfferAnswer::Cancel);
    EXPECT_EQ(third, mrCancel);
}

TEST(SnapGrid, StepsAreOnlyPositiveNumbers) {
    EXPECT_EQ(SnapStep("1,0"), 1.0);
    EXPECT_EQ(SnapStep("0,25"), 0.25);
    for (const char* bad : {"0", "-1", "", "abc", "inf", "1e400"})
        EXPECT_FALSE(SnapStep(bad)) << bad;
    const TPoint3D p = SnapToGrid({2.4f, 1.3f, 7}, 1, 0.5);
    EXPECT_EQ(p, TPoint3D(2, 1.5f, 0));
    EXPECT_EQ(SnapToGrid({2.5f, -0.25f, 0}, 1, 0.5), TPoint3D(2, 0, 0)); // halves to the even
}

TEST(SnapGrid, MarksOfAPlaneView) {
    // Corners (-10.4, 5.3) and (9.6, -4.7): x = -10 .. 8, y = -4 .. 5.
    const auto marks = GridMarks({-10.4f, 5.3f, 0}, {9.6f, -4.7f, 0}, 1, 1);
    ASSERT_EQ(marks.size(), 19u * 10u);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const TPoint3D& m : marks) {
        minX = std::min(minX, m.X), maxX = std::max(maxX, m.X);
        minY = std::min(minY, m.Y), maxY = std::max(maxY, m.Y);
    }
    EXPECT_EQ(minX, -10);
    EXPECT_EQ(maxX, 8);
    EXPECT_EQ(minY, -4);
    EXPECT_EQ(maxY, 5);
    // Narrower than a step: nothing; a grid too dense: nothing.
    EXPECT_TRUE(GridMarks({0.2f, 1, 0}, {0.7f, 0, 0}, 1, 1).empty());
    EXPECT_TRUE(GridMarks({-1000, 1000, 0}, {1000, -1000, 0}, 0.01, 0.01).empty());
    EXPECT_TRUE(GridMarks({-1000, 1000, 0}, {1000, -1000, 0}, 0, 1).empty());
}
