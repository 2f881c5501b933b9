#include "commands/sysinfo/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "support/gui/gui_application.h"

namespace zrn {

ScreenMetrics primary_screen_metrics() {
  ScreenMetrics m;
  ensure_gui_application();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return m;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return m;
  const QRect g = screen->geometry();
  m.width = g.width();
  m.height = g.height();
  m.pixels_per_inch = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchX()));
  return m;
}

}  // namespace zrn
