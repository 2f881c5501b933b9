// Pointer and wheel rules of the element views, linked in and driven with view coordinates:
// values from positions (knob angle and its dead gap, both slider axes, halves to even), clicks
// on power, switch and key, the wheel's notches and precise deltas with Shift, and when nothing
// may change (AUTO, disabled, design mode).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ext-audio-elements/core/fx_input.h"
#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {
namespace {

std::vector<std::string> g_posted;
void record(const char* text) { g_posted.emplace_back(text); }

class FxInput : public ::testing::Test {
 protected:
  void SetUp() override {
    g_posted.clear();
    FxEventProc = record;
    FxDesignMode = false;
    FxResetWheel();
  }
  void TearDown() override { FxEventProc = nullptr; }

  static TVu make(int32_t kind, int32_t w, int32_t h, int32_t value = 0, bool horizontal = true) {
    TVu e;
    e.Name = "E";
    e.Kind = kind;
    e.Width = w;
    e.Height = h;
    e.Value = value;
    e.Horizontal = horizontal;
    e.DialogHandle = 7;
    return e;
  }
};

// Values from a pointer position.
TEST_F(FxInput, ValueFromPoint) {
  struct Row {
    const char* label;
    int32_t kind;
    bool horizontal;
    int32_t w, h;
    double x, y;
    int32_t value;
  } rows[] = {
      {"knob.top", kKnob, false, 100, 100, 50, 10, 50},
      {"knob.left", kKnob, false, 100, 100, 10, 50, 17},     // 180 degrees: 16.67
      {"knob.lower_left", kKnob, false, 100, 100, 10, 90, 0},
      {"knob.lower_right", kKnob, false, 100, 100, 90, 90, 100},
      {"knob.gap_left_of_bottom", kKnob, false, 100, 100, 45, 95, 0},
      {"knob.gap_right_of_bottom", kKnob, false, 100, 100, 55, 95, 0},
      {"knob.gap_straight_below", kKnob, false, 100, 100, 50, 95, 0},
      {"slider.h_start", kSlider, true, 120, 30, 10, 5, 0},
      {"slider.h_end", kSlider, true, 120, 30, 110, 5, 100},
      {"slider.h_beyond", kSlider, true, 120, 30, 300, 5, 100},
      {"slider.h_before", kSlider, true, 120, 30, -40, 5, 0},
      {"slider.h_half_to_even_down", kSlider, true, 220, 30, 11, 5, 0},   // 0.5 -> 0
      {"slider.h_half_to_even_up", kSlider, true, 220, 30, 13, 5, 2},     // 1.5 -> 2
      {"slider.h_x_rounded_first", kSlider, true, 120, 30, 59.5, 5, 50},  // 59.5 -> 60
      {"slider.h_narrow", kSlider, true, 20, 30, 15, 5, 0},
      {"slider.v_bottom", kSlider, false, 30, 120, 5, 110, 0},
      {"slider.v_top", kSlider, false, 30, 120, 5, 10, 100},
      {"slider.v_middle", kSlider, false, 30, 120, 5, 60, 50},
      {"slider.v_short", kSlider, false, 30, 20, 5, 5, 0},
  };
  for (const Row& r : rows) {
    const TVu e = make(r.kind, r.w, r.h, 0, r.horizontal);
    EXPECT_EQ(FxValueFromPoint(e, r.x, r.y), r.value) << r.label;
  }
}

// A click that changes the value repaints and posts name + "CHANGE|" + the dialog handle once;
// the same value again posts nothing; AUTO keeps the value.
TEST_F(FxInput, SliderAndKnobPress) {
  TVu s = make(kSlider, 120, 30);
  FxMouseDown(s, 60, 5);
  EXPECT_EQ(s.Value, 50);
  FxMouseDragged(s, 60, 5);
  FxMouseDragged(s, 110, 5);
  EXPECT_EQ(s.Value, 100);
  EXPECT_EQ(g_posted, (std::vector<std::string>{"ECHANGE|7", "ECHANGE|7"}));
  TVu k = make(kKnob, 100, 100);
  k.Auto = true;
  FxMouseDown(k, 50, 10);
  EXPECT_EQ(k.Value, 0);
  EXPECT_EQ(g_posted.size(), 2u);
}

// POWER and SWITCH toggle from 50; KEY posts on release inside only and is drawn released
// either way; nothing while disabled or in design mode; a release is taken even then.
TEST_F(FxInput, ClicksOnPowerSwitchAndKey) {
  TVu sw = make(kSwitch, 60, 30, 49);
  FxMouseDown(sw, 5, 5);
  EXPECT_EQ(sw.Value, 100);
  FxMouseDown(sw, 5, 5);
  EXPECT_EQ(sw.Value, 0);
  TVu power = make(kPower, 60, 60, 50);
  FxMouseDown(power, 5, 5);
  EXPECT_EQ(power.Value, 0);
  EXPECT_EQ(g_posted.size(), 3u);

  TVu key = make(kKey, 40, 30);
  FxMouseDown(key, 5, 5);
  EXPECT_TRUE(key.Pressed);
  FxMouseUp(key, 40, 5);  // just outside on the right
  EXPECT_FALSE(key.Pressed);
  EXPECT_EQ(g_posted.size(), 3u);
  FxMouseDown(key, 5, 5);
  FxMouseUp(key, 39, 29);
  EXPECT_EQ(g_posted.size(), 4u);
  EXPECT_EQ(key.Value, 0) << "a key keeps its value";

  TVu off = make(kSwitch, 60, 30);
  off.Disabled = true;
  FxMouseDown(off, 5, 5);
  FxDesignMode = true;
  FxMouseDown(sw, 5, 5);
  FxMouseDown(key, 5, 5);
  EXPECT_EQ(off.Value, 0);
  EXPECT_EQ(sw.Value, 0);
  EXPECT_FALSE(key.Pressed);
  EXPECT_EQ(g_posted.size(), 4u);
  FxDesignMode = false;

  TVu plate = make(kPlate, 100, 50);
  EXPECT_FALSE(FxMouseDown(plate, 5, 5));
  plate.Drag = true;
  EXPECT_TRUE(FxMouseDown(plate, 5, 5)) << "a DRAG plate asks for a window drag";
  TVu cassette = make(kCassette, 100, 60, 30);
  FxMouseDown(cassette, 5, 5);
  EXPECT_EQ(cassette.Value, 30);
  EXPECT_EQ(g_posted.size(), 5u) << "a cassette click posts without a change";
}

// The wheel: notches step by one (five with Shift), precise deltas once they add up to 10,
// inverted devices the other way, limits at 0 and 100; types without wheel input, AUTO and
// disabled elements leave it to the parent.
TEST_F(FxInput, Wheel) {
  TVu k = make(kKnob, 60, 60, 50);
  auto notch = [](double dy, bool shift = false) {
    FxWheel w;
    w.dy = dy;
    w.shift = shift;
    return w;
  };
  EXPECT_TRUE(FxScrollWheel(k, notch(120)));
  EXPECT_EQ(k.Value, 51);
  EXPECT_TRUE(FxScrollWheel(k, notch(-120, true)));
  EXPECT_EQ(k.Value, 46);
  FxWheel sideways;
  sideways.dx = 15;
  FxScrollWheel(k, sideways);
  EXPECT_EQ(k.Value, 47);
  FxWheel inverted = notch(120);
  inverted.inverted = true;
  FxScrollWheel(k, inverted);
  EXPECT_EQ(k.Value, 46);

  FxWheel precise;
  precise.precise = true;
  precise.dy = 4;
  FxScrollWheel(k, precise);
  FxScrollWheel(k, precise);
  EXPECT_EQ(k.Value, 46) << "8 points: not yet a step";
  FxScrollWheel(k, precise);
  EXPECT_EQ(k.Value, 47);
  precise.shift = true;
  precise.dy = -10;
  FxScrollWheel(k, precise);
  EXPECT_EQ(k.Value, 42);
  EXPECT_EQ(g_posted.size(), 6u);

  TVu top = make(kSlider, 120, 30, 99);
  FxScrollWheel(top, notch(120, true));
  EXPECT_EQ(top.Value, 100);
  const size_t posted = g_posted.size();
  EXPECT_TRUE(FxScrollWheel(top, notch(120))) << "taken, though nothing changes";
  EXPECT_EQ(g_posted.size(), posted);

  TVu led = make(kLed, 40, 40);
  EXPECT_FALSE(FxScrollWheel(led, notch(120)));
  TVu automatic = make(kKnob, 60, 60, 10);
  automatic.Auto = true;
  EXPECT_FALSE(FxScrollWheel(automatic, notch(120)));
  TVu disabled = make(kSlider, 120, 30, 10);
  disabled.Disabled = true;
  EXPECT_FALSE(FxScrollWheel(disabled, notch(120)));
  FxDesignMode = true;
  EXPECT_FALSE(FxScrollWheel(k, notch(120)));
  EXPECT_EQ(automatic.Value + disabled.Value + k.Value, 10 + 10 + 42);
}

}  // namespace
}  // namespace zrn::fx
