/*
 * Calls ensure_gui_application before each query, then asks the UI module; when that pointer is
 * null, the value-initialised results stand: position 0, 0 and three false buttons.
 */
#include "commands/dialog_input/pointer_state.h"

#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"

namespace zrn {
namespace {

const UiModule* have_application() {
  ensure_gui_application();
  return application_ui();
}

}  // namespace

CursorPos cursor_screen_pos() {
  CursorPos p;
  if (const UiModule* ui = have_application()) ui->cursor_pos(p.x, p.y);
  return p;
}

std::array<bool, 3> mouse_buttons_down() {
  const UiModule* ui = have_application();
  return ui ? ui->mouse_buttons() : std::array<bool, 3>{};
}

}  // namespace zrn
