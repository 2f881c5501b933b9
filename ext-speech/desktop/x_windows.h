// The desktop's windows as X clients see them, through the extension's query connection: the
// application windows with their processes, the window manager's presence, activating a window
// and marking the pill's window for the window manager. Window ids are plain numbers here, so
// callers (Qt code included) never see the X headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

struct XClient {
  uint64_t window = 0;
  int32_t pid = 0;           // _NET_WM_PID
  std::string instance;      // WM_CLASS, both parts
  std::string class_name;
  std::string title;         // _NET_WM_NAME, else WM_NAME, as UTF-8
};

// The windows of applications: the window manager's client list in its order (oldest first), or
// without one the mapped top-level windows from the bottom of the stack up (creation order until
// a window is raised). Windows that announce no process, override-redirect windows and desktop
// furniture (docks, menus, tooltips, notifications...) are left out.
std::vector<XClient> x_clients();

// True when a window manager announces itself (_NET_SUPPORTING_WM_CHECK).
bool x_window_manager_runs();

// The process of the active window: the window manager's _NET_ACTIVE_WINDOW, or without a
// window manager the top-level window holding the input focus. 0 when unknown.
int32_t x_active_window_pid();

// Brings the window to the front with the input focus: through the window manager when one
// runs, else by raising it and giving it the focus. False when the server refused (a window
// that is gone or not mapped) or no X server can be reached.
bool x_activate_window(uint64_t window);

// Sticky (on every desktop), above, skip-taskbar and skip-pager for the window manager, when one
// runs, as the window's own properties. Call it before the window maps: the manager reads them
// then, and forgets them when the window is hidden.
void x_mark_pill_window(uint64_t window);

}  // namespace zrn::voice
