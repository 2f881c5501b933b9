// The two system messages a dialog answers: the session's query before logging out or shutting
// down (it runs the script's shutdown label), and a change of the system clock (running script
// timers keep their elapsed and remaining time).
#include "dialogs/system_messages.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/api.h"
#include "platform/ui/deferred_free.h"
#include "support/timers.h"

namespace zrn {

bool run_shutdown_query() {
  // One at a time: a second query while the label runs answers with what is known.
  static bool running = false;
  if (running) return TERM;
  const int32_t line = FINDLABEL(SHTDNLABEL);
  if (line > 0 && line < kNoLabel && LLEVEL >= 1 && LLEVEL < kMaxLevels) {
    running = true;
    // A fresh frame above whatever runs now, so the running call's frames stay untouched.
    const int32_t outer = LLEVEL;
    ++LLEVEL;
    LOC_VAR[LLEVEL] = std::make_unique<TLocVars>();
    int32_t start = line;
    EXECUTESCRIPT(SCRIPT, start);
    while (LLEVEL > outer) LOC_VAR[LLEVEL--].reset();
    running = false;
    // The session is ending: every level of the run ends too.
    TERM = true;
    RESET = true;
  }
  return TERM;
}

void rebase_timers_after_clock_change() {
  const double now = TIMERNOW();
  for (int32_t slot = 1; slot <= kTimerCount; ++slot) {
    TTimerCell& t = TIMERS[static_cast<size_t>(slot)];
    if (t.TimerId == 0 || t.Paused || t.Kind == TTimerKind::tkAlarm) continue;
    const double remaining_span = t.DueTime - t.StartTime;
    t.StartTime = now - t.Elapsed;
    t.DueTime = t.StartTime + remaining_span;
  }
}

namespace {

// A timerfd far in the future with cancel-on-set: it becomes readable (ECANCELED) whenever the
// realtime clock is set.
class ClockWatch {
 public:
  ClockWatch() {
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) return;
    arm();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, [this] {
      uint64_t expirations = 0;
      const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
      if (n < 0 && errno == ECANCELED) rebase_timers_after_clock_change();
      arm();
    });
  }

 private:
  void arm() {
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(1) << 40;  // never due
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
  }
  int m_fd = -1;
  QSocketNotifier* m_notifier = nullptr;
};

}  // namespace

void install_system_messages() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  static ClockWatch* watch = new ClockWatch();
  (void)watch;
  QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    UiBusy busy;
    if (!run_shutdown_query()) manager.cancel();
  });
}

}  // namespace zrn
