#pragma once
// The rules of the model window's view controls that need no window: which
// modes the wheel zooms in, the wheel's scaling of the load arrows, wheel
// deltas summed into steps, and the idle hint's four lines.

#include <QString>
#include <array>
#include <cstdint>

namespace kelta {

// The wheel over the drawing area zooms in these modes: Zoom, Select, Move,
// Rotate, the four add-object modes and the distance and volume modes.
bool WheelZooms(uint8_t mode);

// One wheel step on the load arrow scale: up multiplies by 1.2 while the
// scale is below 10, down divides by 1.2 while it is above 0.05.
float WheelLoadScale(float scale, bool up);

// Wheel deltas in eighths of a degree summed into steps of 120: a mouse's
// notch is one step; a touchpad's small deltas add up to one.
class WheelSteps {
  public:
    // The whole steps the delta completes (positive up, negative down).
    int Add(int delta);

  private:
    int rest_ = 0;
};

// The hint the window shows once to a user who has not started building.
std::array<QString, 4> IdleHint(uint8_t language);

} // namespace kelta
