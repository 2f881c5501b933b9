// The nine script timer cells and the step that advances one of them. The shared clock that
// drives the steps and the queueing of their events live with the engine's event queue; this
// part is plain data and arithmetic on local wall-clock date-times (days since 30 December
// 1899), so it can be read by any subsystem and tested with any "now".
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zrn {

enum class TTimerKind : uint8_t { tkAlarm = 0, tkCtDown = 1, tkChrono = 2 };

struct TTimerCell {
  uint32_t TimerId = 0;  // 0 = stopped; otherwise the slot number (running or paused)
  TTimerKind Kind = TTimerKind::tkAlarm;
  bool Paused = false;
  double Elapsed = 0;       // time since StartTime, kept by the step
  double StartTime = 0;     // moved forward when a pause ends
  double PauseElapsed = 0;  // Elapsed at the moment of pausing; 0 otherwise
  double DueTime = 0;
  double Shown = 0;         // the value @TIMER V reports
};

constexpr int32_t kTimerCount = 9;
// Indexed 1 to 9; entry 0 is unused.
extern std::array<TTimerCell, kTimerCount + 1> TIMERS;

// "ALARM", "CTDOWN" or "CHRONO".
const char* timer_kind_word(TTimerKind kind);

// Advances the running cell `slot` to `now`. Returns true when it came due in this step: the
// cell is then stopped and `event` holds the event name ("TIMER" + slot + kind word).
bool TIMERSTEP(int32_t slot, double now, std::string& event);

// The current local date-time in days, as the date functions see it; replaceable for tests
// (nullptr restores the system clock).
double TIMERNOW();
void set_timer_now(double (*now)());

// Run start and run end: every cell stopped.
void stop_all_timers();
bool any_timer_active();

}  // namespace zrn
