// The model window's layout arithmetic: recent-file captions and the
// spacing of the side panel's read-out lines.

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/window_layout.h"

using namespace kelta;

TEST(RecentItemCaption, LongCaptionsKeepTheirHeadAndTail) {
    const QString f46 = QStringLiteral("&1. /home/inżynier/projekty/most/wiadukt_1.klt");
    ASSERT_EQ(f46.size(), 46);
    EXPECT_EQ(RecentItemCaption(f46), f46);
    const QString f47 = f46 + QStringLiteral("x");
    const QString shown = RecentItemCaption(f47);
    EXPECT_EQ(shown, f47.left(18) + QStringLiteral("...") + f47.right(21));
    EXPECT_EQ(shown.size(), 42);
    EXPECT_EQ(RecentItemCaption(QString()), QString());
}

TEST(Panel2Layout, SpacingFitsSixLinesAndASecondPassChangesNothing) {
    const int h = 13;
    struct Case {
        int height, panel, spacing;
    };
    // Too low: spacing 1 and exactly tall enough (6h + 9); tall enough: the
    // largest height 6h + 4 + 5b not above the given one.
    const Case cases[] = {
        {0, 6 * h + 9, 1},
        {6 * h + 8, 6 * h + 9, 1},
        {6 * h + 9, 6 * h + 9, 1},
        {184, 6 * h + 4 + 5 * ((184 - 6 * h - 4) / 5), (184 - 6 * h - 4) / 5},
        {6 * h + 4 + 5 * 7 + 4, 6 * h + 4 + 35, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const ReadoutLayout l = Panel2Layout(c.height, h);
        EXPECT_EQ(l.PanelHeight, c.panel);
        EXPECT_LE(l.PanelHeight, std::max(c.height, 6 * h + 9));
        EXPECT_EQ(l.Tops[0], 2);
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(l.Tops[size_t(i)] - l.Tops[size_t(i - 1)], h + c.spacing);
        // The panel's new height lays out to itself.
        EXPECT_EQ(Panel2Layout(l.PanelHeight, h).PanelHeight, l.PanelHeight);
    }
}

TEST(SchemeLineTops, TwelveLinesFromTop102TwoPixelsApart) {
    const auto tops = SchemeLineTops(15);
    EXPECT_EQ(tops[0], 102);
    EXPECT_EQ(tops[11], 102 + 11 * 17);
}
