// The one shared 99 ms clock of the nine script timers. It exists from the first arming to the
// end of the process and runs only while some cell is running or paused; its ticks happen while
// the interpreter lets the user interface process messages, so a script never races a tick.
#pragma once

#include <cstdint>

namespace zrn {

constexpr int32_t kTimerIntervalMs = 99;

// Enables the clock (made on first use) and returns the slot, which becomes the cell's TimerId.
uint32_t ZRNTIMERARM(uint32_t slot);
// Steps every running cell in slot order, queueing the events of those that came due; disables
// the clock when no cell is active any more.
void TICK();
// WAIT's timer step. With an application object the clock alone drives the timers and this does
// nothing; without one (a console run without a user interface loop) it ticks here instead,
// at most once per interval.
void ZRNTIMERPOLL();
// Whether the clock is enabled (for tests).
bool timer_clock_enabled();
// Run start and run end: all cells stopped, the clock disabled.
void stop_script_timers();

}  // namespace zrn
