// The one door from the runtime to the toolkit. The runtime itself never links the toolkit: a
// console script starts without loading it at all. Everything that needs it (the application
// object, boxes and choosers, the clipboard, screen and pointer, the shared timer clock, the
// dialog code and extension views) is reached through this table, which the user-interface
// module fills. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

class TZRNFileDialog;
class TZRNColorDialog;
class TZRNFontDialog;

enum class ApplicationKind : uint8_t { kNone, kCore, kGui, kWidgets };

struct UiModule {
  // ---- the application object ----
  // Makes it (argument 0 is the only argument the toolkit sees); true when this call made it.
  bool (*make_application)(char* argv0);
  void (*end_application)();  // deletes the object this module made
  ApplicationKind (*application_kind)();
  bool (*headless_platform)();  // offscreen or minimal: nobody can answer a box
  void (*process_events)();     // one pass of the event loop, when an object exists
  void (*set_display_name)(const std::string& title);

  // ---- boxes and choosers, shown and answered (the runtime did the echo and the checks) ----
  int32_t (*message_box)(const std::string& title, const std::string& text, uint16_t flags);
  bool (*input_box)(const std::string& title, const std::string& prompt, std::string& value,
                    bool password);
  bool (*choose_folder)(const std::string& caption, std::string& folder);
  bool (*choose_file)(TZRNFileDialog& chooser, bool save);
  bool (*choose_colour)(TZRNColorDialog& chooser);
  bool (*choose_font)(TZRNFontDialog& chooser);

  // ---- desktop services (each needs an application object) ----
  bool (*set_clipboard_text)(const std::string& text);
  bool (*clipboard_text)(std::string& text);  // false when there is no clipboard
  bool (*clipboard_has_image)();
  std::vector<std::string> (*font_families)();
  // Primary screen size and resolution; false without a screen.
  bool (*screen_metrics)(int32_t& width, int32_t& height, int32_t& pixels_per_inch);
  void (*cursor_pos)(int32_t& x, int32_t& y);
  std::array<bool, 3> (*mouse_buttons)();  // left, middle, right down

  // ---- the shared timer clock, owned by the application object (so it goes with it) ----
  // Makes the clock once an application object exists; false while there is none.
  bool (*clock_ready)(int32_t interval_ms, void (*tick)());
  bool (*clock_active)();
  void (*clock_start)();
  void (*clock_stop)();

  // ---- extension views ----
  void* (*host_view)(uint64_t handle);
  uint64_t (*host_register_view)(void* widget);

  // ---- the dialog code: installs the DIALOG command and its groups (null where the program
  // links the dialog code itself and installs it on its own) ----
  void (*install_dialogs)();
};

// The table, loading the module on first need (main thread only); null when there is no user
// interface (a program that links none, or a module that failed to load).
const UiModule* ui_module();
// The table if the module is already there; never loads it.
const UiModule* loaded_ui_module();
// How a program without the toolkit linked in gets the module (the runtime: the copy embedded
// in its own file). Called at most once, on the main thread.
void set_ui_module_loader(const UiModule* (*loader)());

// After ensure_gui_application(): the table when an application object of at least this kind
// exists, else null.
const UiModule* application_ui(ApplicationKind at_least = ApplicationKind::kGui);

}  // namespace zrn

// Defined by the toolkit side where a program links it in (in-process tests); the runtime leaves
// it undefined and loads the module instead.
extern "C" const zrn::UiModule* zrn_linked_ui_module() __attribute__((weak));
