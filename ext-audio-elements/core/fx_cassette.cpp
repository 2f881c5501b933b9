/*
 * SET words change the element's record and then start a timer, whose ticks find the element again
 * by its view and advance it step by step until nothing moves. InsertPos runs from 0 (fully in) to
 * 100 (out), and InsertDir gives the direction: 1 out, -1 in, 0 at rest. Outside design mode
 * Loaded stays true while a cassette slides out, so a label arriving meanwhile can wait for the
 * next cassette.
 */
#include "ext-audio-elements/core/fx_cassette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_text_util.h"
#include "ext-audio-elements/core/fx_timers.h"

namespace zrn::fx {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Sliding in from 100 reaches 1 after 11 steps and is cut to 0 at the 12th, about 480 ms.
constexpr int32_t kSlideStep = 9;
constexpr int32_t kFlipStep = 10;
constexpr size_t kSpeedDigits = 9;
constexpr double kMaxTurn = 0.42;  // radians a spindle turns in one step at most

double reduced_angle(double a) {
  // fmod keeps the sign of its input, so a backward turn is lifted into 0..2 pi afterwards.
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0 : a;  // -tiny + 2 pi rounds to 2 pi
}

double turn(double speed, double pack) {
  // A fuller pack turns slower: speed 1000 gives 0.172 / 1.05, about 0.164 radians, at the
  // smallest radius and about 0.046 at 3.75.
  return std::clamp(speed / 1000 * 4.3 * 0.04 / pack, -kMaxTurn, kMaxTurn);
}

void set_speed(TVu& e, const std::string& text) {
  // At most nine characters are parsed, which keeps the number inside 32 bits; text that is no
  // number gives speed 0.
  e.TargetSpeed = fx_parse_int32(std::string_view(text).substr(6, kSpeedDigits)).value_or(0);
}

void set_label(TVu& e, const std::string& text) {
  std::string label = text.substr(6);
  // The outgoing cassette keeps its own label; slide() swaps in the waiting one at 100 and turns
  // the direction round.
  if (e.Loaded && e.InsertDir > 0) {
    e.PendingLabel = std::move(label);
    e.LabelPending = true;
    return;
  }
  e.Label = std::move(label);
  if (e.Loaded) return;
  e.Loaded = true;
  e.InsertPos = FxDesignMode ? 0 : 100;
  e.InsertDir = FxDesignMode ? 0 : -1;
}

void flip(TVu& e) {
  if (!e.Loaded || e.InsertPos != 0 || e.FlipPos != 0) return;
  if (FxDesignMode) {
    e.CardSide = !e.CardSide;
  } else {
    // A nonzero FlipPos marks a running turn: it goes 1, 11, ... 91, and the tenth step passes 100
    // and changes the side.
    e.FlipPos = 1;
  }
}

void eject(TVu& e) {
  e.TargetSpeed = 0;
  e.Speed = 0;
  e.CardSide = false;
  e.FlipPos = 0;
  if (e.Loaded) e.InsertDir = 1;
  if (FxDesignMode) {
    e.Loaded = false;
    e.InsertDir = 0;
  }
}

void slide(TVu& e) {
  if (e.InsertDir > 0) {
    e.InsertPos += kSlideStep;
    if (e.InsertPos < 100) return;
    e.InsertPos = 100;
    e.InsertDir = 0;
    if (e.LabelPending) {
      e.Label = std::move(e.PendingLabel);
      e.PendingLabel.clear();
      e.LabelPending = false;
      e.InsertDir = -1;  // the new cassette comes in
    } else {
      e.Loaded = false;
    }
  } else if (e.InsertDir < 0) {
    e.InsertPos -= kSlideStep;
    if (e.InsertPos > 0) return;
    e.InsertPos = 0;
    e.InsertDir = 0;
  }
}

}  // namespace

double FxPackRadius(double rmin, double rmax, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // Interpolates the squares, since area goes with the radius squared: 1.05, 3.75 and t = 0.5 give
  // about 2.75, not the mean 2.4.
  return std::sqrt(rmin * rmin + (rmax * rmax - rmin * rmin) * t);
}

bool FxCassetteSet(TVu& e, const std::string& text) {
  const std::string upper = fx_upper(text);
  if (upper.starts_with("SPEED=")) {
    set_speed(e, text);
  } else if (upper.starts_with("LABEL=")) {
    set_label(e, text);
  } else if (upper.starts_with("INFO=")) {
    e.InfoText = text.substr(5);
  } else if (upper == "FLIP") {
    flip(e);
  } else if (upper == "EJECT") {
    eject(e);
  } else {
    return false;
  }
  FxCassetteAnimate(e);
  FxInvalidate(e);
  return true;
}

void FxCassetteAnimate(TVu& e) {
  if (e.Animating || !e.View || FxDesignMode) return;
  e.AnimTimer = FxTimerStart(kFxCassetteStepMs, FxCassetteTick, e.View.get());
  e.Animating = e.AnimTimer != 0;
}

bool FxCassetteTick(void* view) {
  TVu* e = nullptr;
  for (const auto& candidate : FxElements) {
    // An element without a view also yields null here, so a null argument must match nothing.
    if (view != nullptr && candidate->View.get() == view) e = candidate.get();
  }
  if (e == nullptr) return false;
  if (FxCassetteStep(*e)) return true;
  e->Animating = false;
  e->AnimTimer = 0;
  return false;
}

bool FxCassetteStep(TVu& e) {
  e.Speed += (e.TargetSpeed - e.Speed) * 0.22;
  // Easing alone only creeps towards the target; the snap lets a stopping tape reach exactly 0, so
  // the timer can end.
  if (std::fabs(e.TargetSpeed - e.Speed) < 2) e.Speed = e.TargetSpeed;
  if (e.Speed != 0 && e.Loaded && e.InsertPos == 0) {
    const double p = std::clamp(e.Value, 0, 100) / 100.0;
    e.LeftAngle = reduced_angle(e.LeftAngle + turn(e.Speed, FxPackRadius(1.05, 3.75, 1 - p)));
    e.RightAngle = reduced_angle(e.RightAngle + turn(e.Speed, FxPackRadius(1.05, 3.75, p)));
  }
  slide(e);
  if (e.FlipPos > 0) {
    e.FlipPos += kFlipStep;
    if (e.FlipPos >= 100) {
      e.FlipPos = 0;
      e.CardSide = !e.CardSide;
    }
  }
  FxInvalidate(e);
  // Speed without a cassette does not keep the timer alive; the LABEL= that loads one starts it
  // again.
  return ((e.TargetSpeed != 0 || e.Speed != 0) && e.Loaded) || e.InsertDir != 0 || e.FlipPos != 0;
}

}  // namespace zrn::fx
