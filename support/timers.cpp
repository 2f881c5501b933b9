// Timer cells and their step. Due times are wall-clock date-times, so a clock set forward makes
// pending timers fire early: that is how scripts know them.
#include "support/timers.h"

#include <ctime>

#include "support/text_helpers.h"

namespace zrn {

std::array<TTimerCell, kTimerCount + 1> TIMERS;

namespace {

// Days since 30 December 1899, so a fraction of the result is the time of day: 43200 local seconds
// give 25569.5, noon on the epoch day.
constexpr double kUnixEpochDays = 25569.0;  // 1 January 1970 as a date-time

double system_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  // Adding tm_gmtoff turns UTC seconds into local ones before the division, and nanoseconds are
  // cut to whole milliseconds.
  const double local_secs = static_cast<double>(secs + local.tm_gmtoff) +
                            static_cast<double>(ts.tv_nsec / 1000000) / 1000.0;
  return kUnixEpochDays + local_secs / 86400.0;
}

double (*g_now)() = system_now;

}  // namespace

const char* timer_kind_word(TTimerKind kind) {
  switch (kind) {
    case TTimerKind::tkAlarm: return "ALARM";
    case TTimerKind::tkCtDown: return "CTDOWN";
    case TTimerKind::tkChrono: return "CHRONO";
  }
  return "";
}

// The slot indexes TIMERS unchecked, so callers must keep it within 1 to kTimerCount. A stopped or
// paused cell, and event, stay untouched.
bool TIMERSTEP(int32_t slot, double now, std::string& event) {
  TTimerCell& c = TIMERS[static_cast<size_t>(slot)];
  if (c.TimerId == 0 || c.Paused) return false;
  bool fired = false;
  if (now >= c.DueTime) {
    event = "TIMER" + STRVAL(slot) + timer_kind_word(c.Kind);
    c.TimerId = 0;
    // Clamping to the due time hides how late the step ran: due 10.5 stepped at 10.75 leaves a
    // countdown showing 0 and Elapsed at the exact planned span.
    now = c.DueTime;
    fired = true;
  }
  c.Elapsed = now - c.StartTime;
  switch (c.Kind) {
    case TTimerKind::tkAlarm: c.Shown = now; break;
    case TTimerKind::tkCtDown: c.Shown = c.DueTime - now; break;
    case TTimerKind::tkChrono: c.Shown = now - c.StartTime; break;
  }
  return fired;
}

double TIMERNOW() { return g_now(); }
void set_timer_now(double (*now)()) { g_now = now ? now : system_now; }

void stop_all_timers() {
  // Clearing TimerId alone stops a cell; Shown and Elapsed keep their last values.
  for (int32_t i = 1; i <= kTimerCount; ++i) TIMERS[static_cast<size_t>(i)].TimerId = 0;
}

bool any_timer_active() {
  for (int32_t i = 1; i <= kTimerCount; ++i)
    if (TIMERS[static_cast<size_t>(i)].TimerId != 0) return true;
  return false;
}

}  // namespace zrn
