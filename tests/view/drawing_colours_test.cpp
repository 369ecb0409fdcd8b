#include <gtest/gtest.h>

#include <QFontInfo>
#include <set>

#include "core/model_store.h"
#include "gui_app.h"
#include "view/drawing_colours.h"

using namespace kelta;

namespace {

TEST(DrawingColours, ValuesAtStart) {
    const DrawingColours c;
    struct Case {
        ColourSlot slot;
        int r, g, b;
    } cases[] = {
        {ColourSlot::Background, 255, 255, 255},
        {ColourSlot::Points, 255, 0, 0},
        {ColourSlot::Lines, 0, 128, 0},
        {ColourSlot::Surfaces, 0, 255, 255},
        {ColourSlot::Solids, 128, 0, 128},
        {ColourSlot::Mesh, 0, 128, 0},
        {ColourSlot::Axes, 0, 0, 0},
        {ColourSlot::Loads, 255, 0, 0},
        {ColourSlot::Supports, 0, 0, 255},
        {ColourSlot::DiagramPlus, 255, 0, 0},
        {ColourSlot::DiagramMinus, 0, 0, 255},
        {ColourSlot::Chart, 255, 0, 0},
        {ColourSlot::Panel, 128, 128, 128},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c[k.slot], qRgb(k.r, k.g, k.b)) << int(k.slot);
    // The store starts with them and its reset keeps the user's colours.
    ModelStore store;
    store.Appearance.Colours[ColourSlot::Lines] = qRgb(1, 2, 3);
    store.Inicjuj();
    EXPECT_EQ(store.Appearance.Colours[ColourSlot::Lines], qRgb(1, 2, 3));
}

TEST(DrawingColours, ProfileValueRoundTrip) {
    // Red in the low byte, then green, then blue.
    EXPECT_EQ(PlatformToRgb(0x0000FF), qRgb(255, 0, 0));
    EXPECT_EQ(PlatformToRgb(0xFF0000), qRgb(0, 0, 255));
    EXPECT_EQ(PlatformToRgb(0x008000), qRgb(0, 128, 0));
    EXPECT_EQ(RgbToPlatform(qRgb(0x12, 0x34, 0x56)), 0x563412);
    DrawingColours c;
    for (int n = 1; n <= ColourSlotCount; ++n)
        c.SetPlatform(n, 0x010203 * n);
    DrawingColours back;
    for (int n = 1; n <= ColourSlotCount; ++n)
        back.SetPlatform(n, c.Platform(n));
    EXPECT_EQ(back.Values, c.Values);
    EXPECT_EQ(c.Platform(3), 0x010203 * 3);
    // Out-of-range seen change nothing and read as 0.
    c.SetPlatform(0, 5);
    c.SetPlatform(14, 5);
    EXPECT_EQ(back.Values, c.Values);
    EXPECT_EQ(c.Platform(14), 0);
}

TEST(DrawingColours, EverySlotHasOneCommand) {
    std::set<int> seen;
    for (const ColourCommand& c : ColourCommands()) {
        EXPECT_TRUE(seen.insert(int(c.Slot)).second) << c.Operation;
        EXPECT_FALSE(ColourCommandCaption(c, 0).isEmpty());
        EXPECT_FALSE(ColourCommandCaption(c, 1).isEmpty());
    }
    EXPECT_EQ(seen.size(), std::size_t(ColourSlotCount));
    EXPECT_EQ(ColourCommandCaption(ColourCommandFor(ColourSlot::Background), 0),
              QString::fromUtf8("Ustaw kolor tła"));
    EXPECT_STREQ(ColourCommandFor(ColourSlot::DiagramMinus).Operation, "Diagramminus1Click");
    EXPECT_STREQ(ColourCommandFor(ColourSlot::Panel).Action, "KolorPanelu");
    EXPECT_STREQ(ColourCommandFor(ColourSlot::Loads).Action, "");
}

TEST(DrawingColours, LabelFontRoundTrip) {
    test::EnsureGuiApp();
    FontSetting f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = 11;
    f.StyleFlags = FontSetting::Bold | FontSetting::Underline;
    f.Colour = 0x0000FF;
    const QFont font = FontOf(f);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(SettingOf(font, f.Colour), f);
    // The program's label font is installed with it.
    EXPECT_EQ(QFontInfo(FontOf(FontSetting{})).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(DrawingTextOf(DrawingText::NoAnimation, 1),
              QStringLiteral("First make animation on the screen !"));
}

} // namespace
