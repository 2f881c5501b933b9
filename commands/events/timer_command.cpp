// TIMER START/STOP/PAUSE on the nine script timer cells; the cells' clock and events are the
// event queue's (engine/events/script_timers.h).
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/api.h"
#include "engine/events/script_timers.h"
#include "support/numbers.h"
#include "support/timers.h"

namespace zrn {

namespace {

// STOP and PAUSE share the P, which is why PAUSE starts at 9 and not at 10.
constexpr std::string_view kVerbs = "STARTSTOPAUSEASSIGN";
constexpr int kStart = 1, kStop = 6, kPause = 9;
constexpr std::string_view kKinds = "ALARMCTDOWNCHRONO";
constexpr int kAlarm = 1, kCtDown = 6, kChrono = 12;

void timer_start(Level& lv, int32_t n, TTimerCell& c, double now) {
  // Cleared before any parameter is read, so a start that fails below leaves the cell stopped even
  // if it was running.
  c.TimerId = 0;
  c.PauseElapsed = 0;
  const std::string kind = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  const std::string text = GETPARAM(lv);
  double value = 0;
  try {
    value = ZRNSTRTOFLOAT(text);
  } catch (const EConvertError&) {
    set_error(2);
    return;
  }
  switch (keyword_pos(kKinds, kind)) {
    case kAlarm:
      c.Kind = TTimerKind::tkAlarm;
      // An alarm counts from the whole part of now, the other kinds from now itself: with now
      // 100.75 and value 0.5 an alarm is due at 100.5, a countdown at 101.25.
      c.DueTime = std::trunc(now) + value;
      break;
    case kCtDown:
      c.Kind = TTimerKind::tkCtDown;
      c.DueTime = now + value;
      break;
    case kChrono:
      c.Kind = TTimerKind::tkChrono;
      c.DueTime = now + value;
      break;
    default:
      set_error(14);
      return;
  }
  c.Paused = false;
  c.StartTime = now;
  c.Elapsed = 0;
  // Armed last, once kind and times are complete; an id of 0 means arming failed.
  c.TimerId = ZRNTIMERARM(static_cast<uint32_t>(n));
  if (c.TimerId == 0) set_error(36);
}

void timer_pause(Level& lv, TTimerCell& c, double now) {
  const bool pause = GETPARAMDEF(lv, "ON") == "ON";  // exact capitals; anything else resumes
  // Pausing a paused timer changes nothing, so the elapsed time first stored survives.
  if (pause && !c.Paused) {
    c.PauseElapsed = now - c.StartTime;
  } else if (!pause && c.Paused) {
    if (c.Kind != TTimerKind::tkAlarm) {
      // Needs the old StartTime, so it must come before the next line. Started at 10, due at 20,
      // paused at 13 and resumed at 50, a timer gets due time 57 and start 47. An alarm keeps its
      // fixed due time.
      c.DueTime = now + (c.DueTime - c.StartTime - c.PauseElapsed);
      c.StartTime = now - c.PauseElapsed;
    }
    c.PauseElapsed = 0;
  }
  c.Paused = pause;
}

void cmd_timer(Level& lv) {
  const std::string verb = GETPARAMUC(lv);
  const std::string number = GETPARAM(lv);
  int32_t n = 0;
  try {
    n = TEXTTOINT(number);
  } catch (const ConversionError&) {
    set_error(14);
    return;
  }
  if (n < 1 || n > kTimerCount) {
    set_error(14);
    return;
  }
  // Indexed by the script's number itself, without subtracting one.
  TTimerCell& c = TIMERS[static_cast<size_t>(n)];
  try {
    const double now = TIMERNOW();
    switch (keyword_pos(kVerbs, verb)) {
      case kStart: timer_start(lv, n, c, now); break;
      case kStop:
        c.TimerId = 0;
        c.Paused = false;
        break;
      case kPause: timer_pause(lv, c, now); break;
      default: set_error(14); break;  // ASSIGN and anything else
    }
  } catch (const ZrnError&) {
    set_error(14);
  }
}

constexpr CommandEntry kCommands[] = {{'^', cmd_timer}};

}  // namespace

const HandlerGroup& timer_group() {
  static const HandlerGroup g{"timer", kCommands, {}};
  return g;
}

}  // namespace zrn
