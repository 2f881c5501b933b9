/*
 * Fills the table through which the runtime calls the toolkit, pointing its application, dialog,
 * desktop and clock entries at the Qt functions. The table starts zeroed, so host_view,
 * host_register_view and install_dialogs stay null here. It is returned by value, and whoever
 * publishes a pointer to it must keep the copy alive.
 */
#include "support/gui/qt/qt_ui.h"

namespace zrn {

UiModule qt_ui_table() {
  UiModule t{};
  t.make_application = &qt_make_application;
  t.end_application = &qt_end_application;
  t.application_kind = &qt_application_kind;
  t.headless_platform = &qt_headless_platform;
  t.process_events = &qt_process_events;
  t.set_display_name = &qt_set_display_name;
  t.message_box = &qt_message_box;
  t.input_box = &qt_input_box;
  t.choose_folder = &qt_choose_folder;
  t.choose_file = &qt_choose_file;
  t.choose_colour = &qt_choose_colour;
  t.choose_font = &qt_choose_font;
  t.set_clipboard_text = &qt_set_clipboard_text;
  t.clipboard_text = &qt_clipboard_text;
  t.clipboard_has_image = &qt_clipboard_has_image;
  t.font_families = &qt_font_families;
  t.screen_metrics = &qt_screen_metrics;
  t.cursor_pos = &qt_cursor_pos;
  t.mouse_buttons = &qt_mouse_buttons;
  t.clock_ready = &qt_clock_ready;
  t.clock_active = &qt_clock_active;
  t.clock_start = &qt_clock_start;
  t.clock_stop = &qt_clock_stop;
  return t;
}

}  // namespace zrn
