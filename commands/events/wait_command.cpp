// WAIT: the runtime's idle loop. Each pass hands the mouse-over tracking to the dialog code,
// sleeps (cut short by a post from another thread), lets the user interface, the timers and the
// AI worker run and moves posted texts into the queue. A negative time counts as 0 and a time
// beyond the 32-bit millisecond range saturates, so no time makes WAIT run forever.
#include <cmath>
#include <cstdint>
#include <string>

#include "commands/ai/ai_client.h"
#include "engine/api.h"
#include "engine/events/script_timers.h"
#include "support/numbers.h"
#include "support/timers.h"

namespace zrn {

namespace {

constexpr uint32_t kMaxWaitMs = 4294967295u;

uint32_t wait_milliseconds(double seconds) {
  const double ms = std::trunc(seconds * 1000.0);
  if (!(ms > 0)) return 0;  // negative, zero (and a NaN, should one ever come)
  if (ms >= static_cast<double>(kMaxWaitMs)) return kMaxWaitMs;
  return static_cast<uint32_t>(ms);
}

void cmd_wait(Level& lv) {
  bool event_mode = false;
  bool timed = false;
  uint32_t duration = 0;
  int64_t start = 0;
  std::string p = GETPARAMDEF(lv, "1");
  do {
    if (upper_ascii(p) == "EVENT") {
      event_mode = true;
    } else {
      timed = true;
      start = TICKCOUNTMS();
      try {
        duration = wait_milliseconds(ZRNSTRTOFLOAT(p));
      } catch (const EConvertError&) {
        set_error(14);
      }
    }
    p = GETPARAM(lv);
  } while (!p.empty());

  bool ran_out = false;
  for (;;) {
    if (MOUSEINCONTROL != nullptr) dialog_services().track_mouse_leave();
    if (event_mode && !EVENTBUF.empty() && EVENTSTAKEN != EVENTSSEEN)
      EVENTSSEEN = EVENTSTAKEN;
    else
      WAITSIGNAL(SLEEPTIME);
    PUMPMESSAGES();
    ZRNTIMERPOLL();
    AIPUMP();
    DRAINEXTEVENTS();
    if (timed) ran_out = TICKCOUNTMS() - start >= static_cast<int64_t>(duration);
    if ((event_mode && !EVENTBUF.empty()) || ran_out || RESET) break;
  }
  if (event_mode && ran_out) ADDEVENT("TIMER", 0, 0, 0);
  if (TRACE && !EVENTBUF.empty()) TRACERES = "Event: " + EVENTBUF.front().name;
}

// Run start and end: timers stopped with their clock.
void stop_timers_hook() { stop_script_timers(); }

constexpr CommandEntry kCommands[] = {{'b', cmd_wait}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartSlots, stop_timers_hook},
                                   {RunStep::kEndTimers, stop_timers_hook}};

}  // namespace

const HandlerGroup& events_group() {
  static const HandlerGroup g{"events", kCommands, {}, kHooks};
  return g;
}

}  // namespace zrn
