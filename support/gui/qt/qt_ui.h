// The toolkit side of the user-interface table (support/gui/ui_module.h), one function per entry.
#pragma once

#include "support/gui/ui_module.h"

namespace zrn {

// The table with every toolkit entry filled; install_dialogs stays null.
UiModule qt_ui_table();

// These signatures must match the pointer types in UiModule exactly, since qt_ui_table() assigns
// the addresses without casts.
bool qt_make_application(char* argv0);
void qt_end_application();
// The enumerators are ordered: application_ui() compares this result with the least kind it needs.
ApplicationKind qt_application_kind();
bool qt_headless_platform();
void qt_process_events();
void qt_set_display_name(const std::string& title);

int32_t qt_message_box(const std::string& title, const std::string& text, uint16_t flags);
bool qt_input_box(const std::string& title, const std::string& prompt, std::string& value,
                  bool password);
bool qt_choose_folder(const std::string& caption, std::string& folder);
bool qt_choose_file(TZRNFileDialog& chooser, bool save);
bool qt_choose_colour(TZRNColorDialog& chooser);
// On true the size has been brought within the chooser's limits, where those are above zero.
bool qt_choose_font(TZRNFontDialog& chooser);

bool qt_set_clipboard_text(const std::string& text);
bool qt_clipboard_text(std::string& text);
bool qt_clipboard_has_image();
std::vector<std::string> qt_font_families();
// The three outputs are written only when the result is true.
bool qt_screen_metrics(int32_t& width, int32_t& height, int32_t& pixels_per_inch);
void qt_cursor_pos(int32_t& x, int32_t& y);
std::array<bool, 3> qt_mouse_buttons();

// A plain function pointer, so tick can carry no captured state.
bool qt_clock_ready(int32_t interval_ms, void (*tick)());
bool qt_clock_active();
void qt_clock_start();
void qt_clock_stop();

}  // namespace zrn
