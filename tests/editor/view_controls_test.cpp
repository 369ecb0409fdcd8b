// The view controls' rules that need no window: wheel deltas summed into
// steps, the bounds of the load arrow scale and the modes the wheel zooms in.

#include <gtest/gtest.h>

#include "core/modes.h"
#include "editor/view_controls.h"

using namespace kelta;

TEST(WheelSteps, NotchesTouchpadDeltasAndTurningBack) {
    WheelSteps w;
    EXPECT_EQ(w.Add(120), 1);
    EXPECT_EQ(w.Add(-240), -2);
    // A touchpad's small deltas add up to one step.
    EXPECT_EQ(w.Add(40), 0);
    EXPECT_EQ(w.Add(40), 0);
    EXPECT_EQ(w.Add(40), 1);
    // Turning back drops what was summed the other way.
    EXPECT_EQ(w.Add(100), 0);
    EXPECT_EQ(w.Add(-100), 0);
    EXPECT_EQ(w.Add(-20), -1);
}

TEST(WheelLoadScale, StaysWithinItsBounds) {
    EXPECT_FLOAT_EQ(WheelLoadScale(1, true), 1.2f);
    EXPECT_FLOAT_EQ(WheelLoadScale(1.2f, false), 1);
    EXPECT_FLOAT_EQ(WheelLoadScale(10, true), 10);     // no larger
    EXPECT_FLOAT_EQ(WheelLoadScale(0.05f, false), 0.05f); // no smaller
    EXPECT_FLOAT_EQ(WheelLoadScale(0.06f, false), 0.05f);
}

TEST(WheelZooms, ZoomModesOnly) {
    for (uint8_t m : {Zoom, Select, Move, Rotate, DodajPP, DodajLL, DodajSS, DodajBB, PokazOdl, PokazVol})
        EXPECT_TRUE(WheelZooms(m)) << int(m);
    for (uint8_t m : {Wykres, Po_schematach, Obrot, PokazDispl, Kopiuj_z})
        EXPECT_FALSE(WheelZooms(m)) << int(m);
}
