/*
 * Reads primary screen metrics and the mouse position from Qt, with fallback values when there is
 * no screen, and runs pending events on request.
 */
#include "platform/ui/screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "platform/ui/widget_registry.h"

namespace zrn {

int32_t screen_pixels_per_inch() {
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return 96;
  const double dpi = s->logicalDotsPerInch();
  // Rounds to the nearest whole number, so 95.6 gives 96.
  return dpi > 0 ? static_cast<int32_t>(std::lround(dpi)) : 96;
}

int32_t screen_width() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int32_t screen_height() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

void cursor_position(int32_t& x, int32_t& y) {
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

// Over a spot with none of the application's widgets widgetAt gives null, and the lookup then
// returns nullptr.
TControl* control_at_cursor() { return control_of_widget(QApplication::widgetAt(QCursor::pos())); }

bool windows_can_be_raised() {
  return QGuiApplication::platformName() != QLatin1String("offscreen") &&
         QGuiApplication::platformName() != QLatin1String("minimal");
}

void process_messages() {
  // Event handlers run inside this call, so callers must expect controls and state to have changed
  // when it returns.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace zrn
