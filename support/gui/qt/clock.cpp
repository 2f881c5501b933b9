// The shared timer clock over a QTimer owned by the application object, so it goes with it.
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "support/gui/qt/qt_ui.h"

namespace zrn {
namespace {

QPointer<QTimer> g_clock;

}  // namespace

bool qt_clock_ready(int32_t interval_ms, void (*tick)()) {
  if (!g_clock && QCoreApplication::instance() != nullptr) {
    g_clock = new QTimer(QCoreApplication::instance());
    g_clock->setInterval(interval_ms);
    QObject::connect(g_clock.data(), &QTimer::timeout, [tick] {
      try {
        tick();
      } catch (...) {
        // Nothing may cross the event loop; a failed append loses one timer event.
      }
    });
  }
  return !g_clock.isNull();
}

bool qt_clock_active() { return g_clock && g_clock->isActive(); }

void qt_clock_start() {
  if (g_clock) g_clock->start();
}

void qt_clock_stop() {
  if (g_clock) g_clock->stop();
}

}  // namespace zrn
