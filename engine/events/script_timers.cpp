// The shared timer clock over the toolkit's timer, owned by the application object (so it goes
// with it); without an application object WAIT's poll stands in for it.
#include "engine/events/script_timers.h"

#include <string>

#include "engine/events/event_queue.h"
#include "engine/run/run_state.h"
#include "support/gui/ui_module.h"
#include "support/timers.h"

namespace zrn {

namespace {

bool g_enabled = false;
int64_t g_last_poll = 0;

// The toolkit's clock once an application object exists, else null.
const UiModule* clock_timer() {
  const UiModule* ui = loaded_ui_module();
  return ui && ui->clock_ready(kTimerIntervalMs, &TICK) ? ui : nullptr;
}

void disable_clock() {
  g_enabled = false;
  if (const UiModule* ui = loaded_ui_module()) ui->clock_stop();
}

}  // namespace

uint32_t ZRNTIMERARM(uint32_t slot) {
  const UiModule* t = clock_timer();
  if (!g_enabled) g_last_poll = TICKCOUNTMS();
  g_enabled = true;
  // Enabling a running clock must not restart its interval, or frequent STARTs would starve it.
  if (t != nullptr && !t->clock_active()) t->clock_start();
  return slot;
}

void TICK() {
  const double now = TIMERNOW();
  std::string event;
  for (int32_t slot = 1; slot <= kTimerCount; ++slot) {
    if (TIMERS[static_cast<size_t>(slot)].TimerId == 0) continue;
    if (TIMERSTEP(slot, now, event)) ADDEVENT(event, 0, 0, 0);
  }
  if (!any_timer_active()) disable_clock();
}

void ZRNTIMERPOLL() {
  if (!g_enabled) return;
  if (const UiModule* t = clock_timer()) {
    if (!t->clock_active()) t->clock_start();  // armed before the application object existed
    return;
  }
  const int64_t now = TICKCOUNTMS();
  if (now - g_last_poll < kTimerIntervalMs) return;
  g_last_poll = now;
  TICK();
}

bool timer_clock_enabled() { return g_enabled; }

void stop_script_timers() {
  stop_all_timers();
  disable_clock();
}

}  // namespace zrn
