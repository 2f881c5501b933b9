/*
 * Turns pointer positions and wheel deltas into element values. Presses and drags on sliders and
 * knobs go through FxValueFromPoint, wheel steps add to the current value, and both end in
 * change(), which repaints and posts only when the value differs. Switches toggle on the press,
 * while a key posts on release.
 */
#include "ext-audio-elements/core/fx_input.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPreciseStep = 10;  // trackpad points per step
constexpr int32_t kShiftFactor = 5;

double g_wheel_accumulator = 0;

int32_t round_even(double v) {
  // NaN and infinity become 0, and the clamp keeps the cast inside 32 bits; halves go to the even
  // neighbour in the default rounding mode.
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

bool takes_input(const TVu& e) { return !FxDesignMode && !e.Disabled; }

void change(TVu& e, int32_t value) {
  if (value == e.Value) return;
  e.Value = value;
  FxInvalidate(e);
  FxPostChange(e);
}

}  // namespace

int32_t FxValueFromPoint(const TVu& e, double px, double py) {
  const double x = round_even(px), y = round_even(py);
  double value;
  if (e.Kind == kKnob) {
    // The vertical difference is reversed because y grows downwards while the angle runs
    // counter-clockwise.
    double t = std::atan2(e.Height / 2 - y, x - e.Width / 2);
    while (t > 5 * kPi / 4) t -= 2 * kPi;
    while (t < -kPi / 4) t += 2 * kPi;
    // The scale runs clockwise from 5 pi / 4 (0) to -pi / 4 (100). Straight up is pi / 2 and gives
    // 50; straight down wraps to 3 pi / 2, gives -17 and is clamped to 0.
    value = round_even((5 * kPi / 4 - t) / (3 * kPi / 2) * 100);
  } else if (e.Horizontal) {
    value = e.Width <= 20 ? 0 : round_even((x - 10) / (e.Width - 20) * 100);
  } else {
    // Ten points at each end lie outside the scale: with height 120, y = 110 gives 0 and y = 10
    // gives 100. The size check avoids dividing by zero or less.
    value = e.Height <= 20 ? 0 : round_even((e.Height - y - 10) / (e.Height - 20) * 100);
  }
  return static_cast<int32_t>(std::clamp(value, 0.0, 100.0));
}

void FxSetValueFromPoint(TVu& e, double x, double y) {
  if (e.Auto) return;
  change(e, FxValueFromPoint(e, x, y));
}

bool FxMouseDown(TVu& e, double x, double y) {
  if (!takes_input(e)) return false;
  switch (e.Kind) {
    case kSlider:
    case kKnob:
      FxSetValueFromPoint(e, x, y);
      return false;
    case kPower:
    case kSwitch:
      if (e.Auto) return false;
      e.Value = e.Value < 50 ? 100 : 0;
      FxInvalidate(e);
      FxPostChange(e);
      return false;
    case kKey:
      e.Pressed = true;
      FxInvalidate(e);
      return false;
    case kCassette:
      // A press changes nothing in the record; it only posts the event.
      FxPostChange(e);
      return false;
    case kPlate:
      return e.Drag;
    default:
      return false;
  }
}

void FxMouseDragged(TVu& e, double x, double y) {
  if (!takes_input(e)) return;
  if (e.Kind == kSlider || e.Kind == kKnob) FxSetValueFromPoint(e, x, y);
}

void FxMouseUp(TVu& e, double x, double y) {
  // Tests Pressed rather than takes_input, so a key disabled while held down still comes up.
  if (e.Kind != kKey || !e.Pressed) return;
  e.Pressed = false;
  FxInvalidate(e);
  // Releasing outside the element cancels the press without an event.
  if (x >= 0 && x < e.Width && y >= 0 && y < e.Height) FxPostChange(e);
}

bool FxScrollWheel(TVu& e, const FxWheel& wheel) {
  if (FxDesignMode || e.Disabled || e.Auto || (e.Kind != kKnob && e.Kind != kSlider)) return false;
  double d = wheel.dy != 0 ? wheel.dy : wheel.dx;
  if (wheel.inverted) d = -d;
  int32_t step;
  if (wheel.precise) {
    g_wheel_accumulator += d;
    // Deltas of 4, 4 and 4 add up to 12 and make one step. Smaller sums still consume the event.
    if (std::fabs(g_wheel_accumulator) < kPreciseStep) return true;
    step = g_wheel_accumulator > 0 ? 1 : -1;
    // The remainder is dropped, so a single delta of 25 also makes just one step.
    g_wheel_accumulator = 0;
  } else {
    if (d == 0) return true;
    step = d > 0 ? 1 : -1;
  }
  if (wheel.shift) step *= kShiftFactor;
  change(e, std::clamp(e.Value + step, 0, 100));
  return true;
}

void FxResetWheel() { g_wheel_accumulator = 0; }

}  // namespace zrn::fx
