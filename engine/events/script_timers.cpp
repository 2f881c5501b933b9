// The shared timer clock over a QTimer owned by the application object (so it goes with it);
// without an application object WAIT's poll stands in for it.
#include "engine/events/script_timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <string>

#include "engine/events/event_queue.h"
#include "engine/run/run_state.h"
#include "support/timers.h"

namespace zrn {

namespace {

QPointer<QTimer> g_clock;
bool g_enabled = false;
int64_t g_last_poll = 0;

QTimer* clock_timer() {
  if (!g_clock && QCoreApplication::instance() != nullptr) {
    g_clock = new QTimer(QCoreApplication::instance());
    g_clock->setInterval(kTimerIntervalMs);
    QObject::connect(g_clock.data(), &QTimer::timeout, [] {
      try {
        TICK();
      } catch (...) {
        // Nothing may cross the event loop; a failed append loses one timer event.
      }
    });
  }
  return g_clock.data();
}

void disable_clock() {
  g_enabled = false;
  if (g_clock) g_clock->stop();
}

}  // namespace

uint32_t ZRNTIMERARM(uint32_t slot) {
  QTimer* t = clock_timer();
  if (!g_enabled) g_last_poll = TICKCOUNTMS();
  g_enabled = true;
  // Enabling a running clock must not restart its interval, or frequent STARTs would starve it.
  if (t != nullptr && !t->isActive()) t->start();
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
  if (QTimer* t = clock_timer()) {
    if (!t->isActive()) t->start();  // armed before the application object existed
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
