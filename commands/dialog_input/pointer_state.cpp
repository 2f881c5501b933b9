#include "commands/dialog_input/pointer_state.h"

#include <QCursor>
#include <QGuiApplication>

#include "support/gui/gui_application.h"

namespace zrn {
namespace {

bool have_application() {
  ensure_gui_application();
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

CursorPos cursor_screen_pos() {
  if (!have_application()) return {};
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

std::array<bool, 3> mouse_buttons_down() {
  if (!have_application()) return {};
  const Qt::MouseButtons b = QGuiApplication::mouseButtons();
  return {b.testFlag(Qt::LeftButton), b.testFlag(Qt::MiddleButton), b.testFlag(Qt::RightButton)};
}

}  // namespace zrn
