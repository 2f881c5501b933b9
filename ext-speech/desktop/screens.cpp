/*
 * Answers with the usable area of the screen that holds a point, worked out on the main thread.
 * The text stays empty without a widget application or when no screen holds the point.
 */
#include "ext-speech/desktop/screens.h"

#include <QGuiApplication>
#include <QScreen>

#include "ext-speech/desktop/qt_windows.h"

namespace zrn::voice {

std::string MONITORRECT(int32_t x, int32_t y) {
  std::string text;
  on_gui_thread([&] {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return;
    const QPoint origin = primary->geometry().topLeft();
    // With the primary screen at 1920, 0, an x of -100 means desktop column 1820.
    const QPoint point(origin.x() + x, origin.y() + y);
    // The primary screen comes first, so it wins where screens overlap.
    for (const QScreen* s : QGuiApplication::screens()) {
      if (!s->geometry().contains(point)) continue;
      text = rect_text(s->availableGeometry().translated(-origin));
      return;
    }
  });
  return text;
}

}  // namespace zrn::voice
