/*
 * Keeps the process's single window drag in g_drag: begin records the pointer and the window's
 * origin, and each move places the window at that origin plus the pointer's whole travel, so no
 * rounding or missed event adds up.
 */
#include "ext-audio-elements/view/fx_window_drag.h"

#include <QPointer>
#include <QWidget>
#include <cstdlib>

#include "ext-audio-elements/core/fx_log.h"

namespace zrn::fx {

namespace {

constexpr int kThreshold = 4;

struct WindowDrag {
  QPointer<QWidget> window;
  bool active = false;
  bool moved = false;
  QPoint start_pointer;
  QPoint start_origin;
};

WindowDrag g_drag;

}  // namespace

void FxClearWindowDrag() { g_drag = WindowDrag(); }

bool FxWindowDragActive() {
  if (g_drag.active && g_drag.window.isNull()) FxClearWindowDrag();
  return g_drag.active;
}

void FxBeginWindowDrag(QWidget* window, QPoint global_pointer) {
  FxClearWindowDrag();
  if (window == nullptr) return;
  g_drag.window = window;
  g_drag.active = true;
  g_drag.start_pointer = global_pointer;
  g_drag.start_origin = window->pos();
}

void FxMoveWindowDrag(QPoint global_pointer) {
  if (!FxWindowDragActive()) return;
  const QPoint delta = global_pointer - g_drag.start_pointer;
  if (!g_drag.moved) {
    // Passing the threshold on one axis is enough: (4, 4) leaves the window still, (5, 0) moves it
    // by the full 5.
    if (std::abs(delta.x()) <= kThreshold && std::abs(delta.y()) <= kThreshold) return;
    g_drag.moved = true;
    FxDebugLog("glisser de la plaque");
  }
  g_drag.window->move(g_drag.start_origin + delta);
}

void FxEndWindowDrag(QPoint global_pointer) {
  // A release within the threshold leaves the window where it was.
  if (FxWindowDragActive() && g_drag.moved) FxMoveWindowDrag(global_pointer);
  FxClearWindowDrag();
}

}  // namespace zrn::fx
