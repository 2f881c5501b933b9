// The timer pool and the cassette's state over a timer driver fired by hand: slots 1 to 64, a
// stale or stopped timer ignored, a failing callback stopped; the cassette's SET words, its
// 40 ms steps (insert, eject with a label arriving meanwhile, flip, spindle speeds by the tape
// packs), the timer running only while something moves, and design mode showing changes at once.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ext-audio-elements/core/fx_cassette.h"
#include "ext-audio-elements/render/fx_render.h"
#include "tests/ext_audio_elements/fx_fakes.h"

namespace zrn::fx::test {
namespace {

int g_calls = 0;
bool count_and_stop(void*) { return ++g_calls < 3; }
bool throws(void*) { throw std::runtime_error("boom"); }

// Slots are handed out 1 upward and are never more than 64; a stopped slot is reused; the
// callback's false answer or exception stops its slot; a firing of an old timer is ignored.
TEST(FxTimerPool, Slots) {
  FakeTimers timers;
  EXPECT_EQ(FxTimerStart(40, nullptr, nullptr), 0);
  for (int32_t i = 1; i <= 64; ++i) ASSERT_EQ(FxTimerStart(40, count_and_stop, nullptr), i);
  EXPECT_EQ(FxTimerStart(40, count_and_stop, nullptr), 0) << "the 65th";
  EXPECT_TRUE(FxTimerStop(7));
  EXPECT_FALSE(FxTimerStop(7));
  EXPECT_FALSE(FxTimerStop(0));
  EXPECT_FALSE(FxTimerStop(65));
  EXPECT_EQ(FxTimerStart(33, count_and_stop, nullptr), 7);
  EXPECT_EQ(timers.running.at(7).interval, 33);

  g_calls = 0;
  const uint64_t old_token = timers.running.at(3).token;
  EXPECT_TRUE(timers.fire(3));
  EXPECT_TRUE(timers.fire(3));
  EXPECT_TRUE(timers.fire(3));
  EXPECT_EQ(g_calls, 3);
  EXPECT_FALSE(FxTimerRunning(3)) << "stopped by its third answer";
  EXPECT_EQ(FxTimerStart(40, throws, nullptr), 3);
  FxTimerFire(3, old_token);
  EXPECT_TRUE(FxTimerRunning(3)) << "the old timer's firing is not the new one's";
  EXPECT_TRUE(timers.fire(3));
  EXPECT_FALSE(FxTimerRunning(3)) << "an exception counts as false";

  FxTimerStopAll();
  timers.refuse = true;
  EXPECT_EQ(FxTimerStart(40, count_and_stop, nullptr), 0) << "no timer could be made";
  FxSetTimerDriver(nullptr);
  timers.refuse = false;
  EXPECT_EQ(FxTimerStart(40, count_and_stop, nullptr), 0) << "no driver";
  FxSetTimerDriver(&timers);
}

class FxCassette : public ::testing::Test {
 protected:
  void SetUp() override { FxParentView = 99; }
  void TearDown() override {
    while (!FxElements.empty()) FxRemoveElement(0);
    FxParentView = 0;
    FxDesignMode = false;
  }
  TVu& add(const std::string& name, std::initializer_list<std::string> words = {}) {
    std::initializer_list<std::string> base = {"ADD", "CASSETTE", name, "0", "0", "240", "160", "0", ""};
    std::vector<std::string> items(base);
    items.insert(items.end(), words);
    std::string b;
    for (const std::string& item : items) {
      b += item;
      b += '\0';
    }
    b.append(5, '\0');
    FxArgReader args(b.data());
    FxDialogCommand(args);
    return element_named(name);
  }
  int32_t set(const std::string& name, const std::string& text) {
    return run_dialog({"SET", name, text});
  }
  // Fires the element's timer until it stops; the number of steps.
  int run_out(TVu& e, int limit = 100) {
    int steps = 0;
    while (e.Animating && steps < limit && timers.fire(e.AnimTimer)) ++steps;
    return steps;
  }
  FakeTimers timers;
  CountingHost host;
};

// The words, upper-cased for matching, values as given; anything else goes on to the value
// rules (a number is the tape position, other text 14).
TEST_F(FxCassette, SetWords) {
  FxDesignMode = true;
  TVu& e = add("C");
  EXPECT_EQ(set("C", "speed=1234567890"), 0);
  EXPECT_EQ(e.TargetSpeed, 123456789) << "up to 9 characters";
  EXPECT_EQ(set("C", "SPEED=fast"), 0);
  EXPECT_EQ(e.TargetSpeed, 0);
  EXPECT_EQ(set("C", "SPEED=-300"), 0);
  EXPECT_EQ(e.TargetSpeed, -300);
  EXPECT_EQ(set("C", "Label=Side One"), 0);
  EXPECT_EQ(e.Label, "Side One");
  EXPECT_EQ(set("C", "info=Title|line two"), 0);
  EXPECT_EQ(e.InfoText, "Title|line two");
  EXPECT_EQ(set("C", "flip"), 0);
  EXPECT_TRUE(e.CardSide) << "design mode turns at once";
  EXPECT_EQ(set("C", "FLIP"), 0);
  EXPECT_FALSE(e.CardSide);
  EXPECT_EQ(set("C", "EJECT"), 0);
  EXPECT_FALSE(e.Loaded);
  EXPECT_EQ(e.TargetSpeed, 0);
  EXPECT_EQ(set("C", "FLIP"), 0) << "handled, though nothing turns without a cassette";
  EXPECT_FALSE(e.CardSide);
  EXPECT_EQ(set("C", "LABEL=New"), 0);
  EXPECT_TRUE(e.Loaded);
  EXPECT_EQ(e.InsertPos, 0);
  EXPECT_EQ(e.InsertDir, 0);
  EXPECT_EQ(set("C", "40"), 0);
  EXPECT_EQ(e.Value, 40);
  EXPECT_EQ(set("C", "FLIPPED"), 14);
  EXPECT_FALSE(e.Animating) << "no timer in design mode";
}

// A label into an empty deck slides the cassette in over twelve steps of 9; SPEED= on an empty
// deck starts the timer, which stops at its first step with nothing turned.
TEST_F(FxCassette, InsertAndEmptyDeck) {
  TVu& e = add("C", {"EMPTY"});
  EXPECT_EQ(set("C", "SPEED=1000"), 0);
  ASSERT_TRUE(e.Animating);
  EXPECT_EQ(timers.running.at(e.AnimTimer).interval, 40);
  EXPECT_EQ(run_out(e), 1);
  EXPECT_FALSE(e.Animating);
  EXPECT_EQ(e.AnimTimer, 0);
  EXPECT_EQ(e.LeftAngle, 0);
  EXPECT_EQ(e.RightAngle, 0);

  TVu& d = add("D", {"EMPTY"});
  set("D", "LABEL=Tape");
  EXPECT_EQ(d.Label, "Tape");
  EXPECT_EQ(d.InsertPos, 100);
  EXPECT_EQ(d.InsertDir, -1);
  EXPECT_EQ(run_out(d), 12);
  EXPECT_EQ(d.InsertPos, 0);
  EXPECT_EQ(d.InsertDir, 0);
  EXPECT_FALSE(d.Animating);
}

// EJECT, then a label while the cassette is leaving: it leaves completely, then the new one
// comes in; a FLIP while it moves is ignored.
TEST_F(FxCassette, EjectWithLabelMeanwhile) {
  TVu& e = add("C");
  set("C", "LABEL=Old");
  set("C", "EJECT");
  EXPECT_EQ(e.InsertDir, 1);
  timers.fire(e.AnimTimer);
  timers.fire(e.AnimTimer);
  EXPECT_EQ(e.InsertPos, 18);
  set("C", "LABEL=New");
  EXPECT_EQ(e.Label, "Old");
  EXPECT_TRUE(e.LabelPending);
  set("C", "FLIP");
  EXPECT_EQ(e.FlipPos, 0);
  int steps = 2, peak = 0;
  while (e.InsertDir > 0 && timers.fire(e.AnimTimer)) {
    ++steps;
    peak = std::max(peak, e.InsertPos);
  }
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(peak, 100);
  EXPECT_EQ(e.Label, "New");
  EXPECT_TRUE(e.Loaded);
  EXPECT_EQ(e.InsertDir, -1);
  EXPECT_EQ(run_out(e), 12);
  EXPECT_EQ(e.InsertPos, 0);

  // Without a label meanwhile the deck ends empty.
  set("C", "EJECT");
  run_out(e);
  EXPECT_FALSE(e.Loaded);
  EXPECT_EQ(e.InsertPos, 100);
}

// A flip runs ten steps of 10 and turns the card round at the end.
TEST_F(FxCassette, Flip) {
  TVu& e = add("C");
  set("C", "FLIP");
  EXPECT_EQ(e.FlipPos, 1);
  EXPECT_EQ(run_out(e), 10);
  EXPECT_TRUE(e.CardSide);
  EXPECT_EQ(e.FlipPos, 0);
  set("C", "EJECT");
  EXPECT_FALSE(e.CardSide) << "the card goes with the cassette";
}

// Spindle speeds follow the tape packs: at value 0 all tape is on the left reel, which turns
// slowest; at 100 the reverse. Each step turns at most 0.42 radians, angles stay in [0, 2 pi).
TEST_F(FxCassette, SpindleSpeeds) {
  TVu& e = add("C");
  set("C", "SPEED=1000");
  timers.fire(e.AnimTimer);
  EXPECT_DOUBLE_EQ(e.Speed, 220);
  EXPECT_NEAR(e.LeftAngle, 0.22 * 4.3 * 0.04 / 3.75, 1e-12);
  EXPECT_NEAR(e.RightAngle, 0.22 * 4.3 * 0.04 / 1.05, 1e-12);
  EXPECT_NEAR(FxPackRadius(1.05, 3.75, 0.5), std::sqrt((1.05 * 1.05 + 3.75 * 3.75) / 2), 1e-12);
  EXPECT_DOUBLE_EQ(FxPackRadius(1.05, 3.75, 7), 3.75);

  set("C", "100");
  const double left = e.LeftAngle, right = e.RightAngle;
  timers.fire(e.AnimTimer);
  EXPECT_GT(e.LeftAngle - left, e.RightAngle - right);

  set("C", "SPEED=-999999999");
  for (int i = 0; i < 200; ++i) {
    const double before = e.RightAngle;
    timers.fire(e.AnimTimer);
    const double step = std::remainder(e.RightAngle - before, 2 * M_PI);
    ASSERT_LE(std::fabs(step), 0.42 + 1e-12);
    ASSERT_GE(e.RightAngle, 0);
    ASSERT_LT(e.RightAngle, 2 * M_PI);
  }
  EXPECT_TRUE(e.Animating) << "runs while the speed is not 0";
  set("C", "SPEED=0");
  EXPECT_GT(run_out(e), 1);
  EXPECT_FALSE(e.Animating);
}

// Removing an animating cassette stops its timer; a cassette without a view (no host) or
// without a free slot does not animate.
TEST_F(FxCassette, TimerFollowsTheElement) {
  TVu& e = add("C");
  set("C", "SPEED=500");
  const int32_t slot = e.AnimTimer;
  ASSERT_TRUE(FxTimerRunning(slot));
  run_dialog({"REMOVE", "C"});
  EXPECT_FALSE(FxTimerRunning(slot));

  timers.refuse = true;
  TVu& f = add("F");
  set("F", "SPEED=500");
  EXPECT_FALSE(f.Animating);
  EXPECT_EQ(f.AnimTimer, 0);
}

// The pixel (x, y) of a 240 x 160 cassette drawn at its flip position: red, green, blue.
uint32_t cassette_pixel(TVu& e, int x, int y) {
  TFxSurface* s = FxSurfaceCreate(true, 240, 160);
  TFxContext* c = FxContextForSurface(s);
  FxDrawCassette(c, e, 240, 160, e.Value);
  FxContextFree(c);
  cairo_surface_flush(s->image);
  uint32_t px;
  std::memcpy(&px, cairo_image_surface_get_data(s->image) +
                       y * cairo_image_surface_get_stride(s->image) + 4 * x, 4);
  FxSurfaceFree(s);
  return px & 0xFFFFFF;
}

// While it turns, the face is squeezed to |cos| of the turn around the cassette's middle: early
// on the cassette still covers the middle; half-way only a 2-point strip is left, the bare deck
// around it; past half-way the card shows.
TEST(FxCassetteDrawing, FlipSqueezesTheFace) {
  TVu e;
  e.Kind = kCassette;
  const uint32_t head_opening = (50u << 16) | (50u << 8) | 55u;
  e.FlipPos = 10;
  EXPECT_EQ(cassette_pixel(e, 119, 144), head_opening);
  e.FlipPos = 50;
  EXPECT_LT((cassette_pixel(e, 60, 144) >> 16) & 255, 30u) << "the bare deck";
  e.FlipPos = 80;
  EXPECT_GT((cassette_pixel(e, 119, 144) >> 16) & 255, 200u) << "the card";
  e.FlipPos = 0;
  EXPECT_EQ(cassette_pixel(e, 119, 144), head_opening);
}

}  // namespace
}  // namespace zrn::fx::test
