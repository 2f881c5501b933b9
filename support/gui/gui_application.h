// The toolkit's application object, made on first need: a console script that shows nothing
// starts without it (no display connection, fonts or platform plug-in). Everything that needs
// the toolkit (boxes, choosers, the clipboard, screen metrics, fonts, the dialog code) calls
// ensure_gui_application() first.
#pragma once

namespace zrn {

// Held by the program entry for the whole run: records argument 0, the only argument the
// toolkit sees (options such as -platform in a script's arguments must not reach it), applies
// the offscreen rule (the offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is set and
// QT_QPA_PLATFORM is unset) and deletes the application object, if one was made, at the end.
class GuiApplicationScope {
 public:
  explicit GuiApplicationScope(char* argv0);
  ~GuiApplicationScope();
  GuiApplicationScope(const GuiApplicationScope&) = delete;
  GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;
};

// Makes the application object on the first call from the main thread; later calls, calls
// from other threads and calls in a process without a GuiApplicationScope (in-process tests,
// which make their own application object) do nothing.
void ensure_gui_application();

// Runs right after the application object is made (the runtime gives it the script's title).
void set_gui_application_setup(void (*setup)());

}  // namespace zrn
