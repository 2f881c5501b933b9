/*
 * Reads and changes X windows through Xlib, with each public function doing its work inside a
 * callback handed to WITHXDISPLAY. The path mostly depends on whether a window manager runs: if
 * so, its root-window properties and messages are used, otherwise the window tree and the input
 * focus are read or set directly. Property reads go through small helpers that turn a missing or
 * mistyped property into an empty result or a fallback value. Where errors or effects must be
 * settled before the connection is left, the sequence ends with XSync.
 */
#include "ext-speech/desktop/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <mutex>

#include "ext-speech/keys/x_display.h"

namespace zrn::voice {
namespace {

// Looks the name up without creating it unless asked, so a name nobody has interned yet gives None
// and the readers below can stop early.
Atom atom(Display* d, const char* name, bool create = false) {
  return XInternAtom(d, name, create ? False : True);
}

// Up to `max` 32-bit items of a property of the given type; empty when missing or of another
// type.
std::vector<unsigned long> property_items(Display* d, Window w, const char* name, Atom type,
                                          long max = 1) {
  std::vector<unsigned long> items;
  const Atom property = atom(d, name);
  if (property == None) return items;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units from offset 0; items beyond `max` stay unread without notice,
  // as `after` is not looked at.
  const int status = XGetWindowProperty(d, w, property, 0, max, False, type, &actual, &format,
                                        &count, &after, &data);
  if (status == Success && actual == type && format == 32 && data != nullptr) {
    // Xlib hands out format 32 data as an array of C longs, which are 8 bytes wide on 64-bit
    // Linux, so reading it as uint32_t would give wrong values.
    const auto* values = reinterpret_cast<unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

unsigned long property_item(Display* d, Window w, const char* name, Atom type,
                            unsigned long fallback) {
  const std::vector<unsigned long> items = property_items(d, w, name, type);
  return items.empty() ? fallback : items[0];
}

std::string utf8_property(Display* d, Window w, const char* name) {
  std::string text;
  const Atom property = atom(d, name);
  const Atom utf8 = atom(d, "UTF8_STRING");
  if (property == None || utf8 == None) return text;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // 1024 units of 32 bits, so at most 4096 bytes of text are taken.
  if (XGetWindowProperty(d, w, property, 0, 1024, False, utf8, &actual, &format, &count, &after,
                         &data) == Success &&
      actual == utf8 && format == 8 && data != nullptr) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

std::string window_title(Display* d, Window w) {
  std::string title = utf8_property(d, w, "_NET_WM_NAME");
  if (!title.empty()) return title;
  // WM_NAME names its own encoding, so it needs the conversion below before it can be used as
  // UTF-8.
  XTextProperty property{};
  if (XGetWMName(d, w, &property) == 0 || property.value == nullptr) return title;
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted; the list is still usable
  // then, and only negative values are errors.
  if (Xutf8TextPropertyToTextList(d, &property, &list, &count) >= Success && list != nullptr) {
    if (count > 0 && list[0] != nullptr) title = list[0];
    XFreeStringList(list);
  }
  XFree(property.value);
  return title;
}

bool manager_runs(Display* d) {
  const Window root = DefaultRootWindow(d);
  const Window check = property_item(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, None);
  if (check == None) return false;
  // A manager that ended leaves the root's property behind; its check window went with it.
  return property_item(d, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, None) == check;
}

// Types of windows that are part of the desktop rather than an application's own windows.
constexpr const char* kFurnitureTypes[] = {
    "_NET_WM_WINDOW_TYPE_DESKTOP",       "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",       "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_SPLASH",        "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",  "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",
};

bool is_furniture(Display* d, Window w) {
  const std::vector<unsigned long> types = property_items(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM, 8);
  if (types.empty()) return false;
  for (const char* name : kFurnitureTypes) {
    // Only the first entry decides, since clients list their types in order of preference. A name
    // the server does not know comes back as None and so matches no real type.
    if (types[0] == atom(d, name)) return true;
  }
  return false;
}

std::vector<Window> candidate_windows(Display* d) {
  const Window root = DefaultRootWindow(d);
  std::vector<Window> windows;
  if (manager_runs(d)) {
    for (unsigned long w : property_items(d, root, "_NET_CLIENT_LIST", XA_WINDOW, 4096)) {
      windows.push_back(w);
    }
    // An empty client list falls through to the window tree, just as if no manager ran.
    if (!windows.empty()) return windows;
  }
  Window root_back = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, root, &root_back, &parent, &children, &count) == 0) return windows;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window can vanish between the tree query and this call; it is then skipped.
    if (XGetWindowAttributes(d, children[i], &attributes) == 0) continue;
    if (attributes.override_redirect || attributes.map_state != IsViewable) continue;
    windows.push_back(children[i]);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

// The top-level window (a child of the root) that holds `w`.
Window top_level_of(Display* d, Window w) {
  const Window root = DefaultRootWindow(d);
  // Climbs one parent per round. The bound of 64 keeps the walk finite, and starting at the root
  // itself gives None.
  for (int depth = 0; depth < 64 && w != None && w != root; ++depth) {
    Window root_back = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root_back, &parent, &children, &count) == 0) return None;
    if (children != nullptr) XFree(children);
    if (parent == root) return w;
    w = parent;
  }
  return None;
}

// A process id announced by the window or, under a reparenting manager, by its client window.
int32_t pid_of(Display* d, Window w) {
  return static_cast<int32_t>(property_item(d, w, "_NET_WM_PID", XA_CARDINAL, 0));
}

void send_to_manager(Display* d, Window w, const char* message, long a, long b, long c) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  // Created if needed, because the message must carry a real atom even when nobody has used the
  // name before.
  event.xclient.message_type = atom(d, message, true);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  // Window managers select these masks on the root window, so the event goes to the root and names
  // its target in the `window` field.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

std::vector<XClient> x_clients() {
  std::vector<XClient> clients;
  WITHXDISPLAY([&](Display* d) {
    for (Window w : candidate_windows(d)) {
      XClient c;
      c.window = w;
      c.pid = pid_of(d, w);
      // Tested before the class and title are fetched, which would cost further requests for a
      // window that is dropped anyway.
      if (c.pid <= 0 || is_furniture(d, w)) continue;
      XClassHint hint{};
      if (XGetClassHint(d, w, &hint) != 0) {
        if (hint.res_name != nullptr) c.instance = hint.res_name;
        if (hint.res_class != nullptr) c.class_name = hint.res_class;
        // Xlib allocates both strings for the caller, so each is freed once it has been copied.
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
      }
      c.title = window_title(d, w);
      clients.push_back(std::move(c));
    }
    // Waits for the server, so errors from windows that closed during the loop arrive before the
    // callback ends.
    XSync(d, False);
  });
  return clients;
}

bool x_window_manager_runs() {
  bool runs = false;
  WITHXDISPLAY([&](Display* d) { runs = manager_runs(d); });
  return runs;
}

int32_t x_active_window_pid() {
  int32_t pid = 0;
  WITHXDISPLAY([&](Display* d) {
    if (manager_runs(d)) {
      const Window active =
          property_item(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW, None);
      if (active != None) pid = pid_of(d, active);
      // With a manager its answer is final: no active window leaves 0, and the input focus is not
      // consulted.
      return;
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // None and PointerRoot are special values rather than windows, so there is nothing to climb
    // from.
    if (focus == None || focus == PointerRoot) return;
    // The focus may sit on an inner window, while the process id is looked for on the top-level
    // one.
    const Window top = top_level_of(d, focus);
    if (top != None) pid = pid_of(d, top);
  });
  return pid;
}

bool x_activate_window(uint64_t window) {
  bool done = false;
  WITHXDISPLAY([&](Display* d) {
    const Window w = static_cast<Window>(window);
    // Asked before the error count is taken below, so that errors from these queries are not
    // blamed on the activation.
    const bool managed = manager_runs(d);
    TAKEXERRORS();  // only this request's errors count
    if (managed) {
      // Source 2: a request on the user's behalf, which managers honour without focus-stealing
      // prevention.
      send_to_manager(d, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
    } else {
      XRaiseWindow(d, w);
      // The server reports an error if the window is not viewable, which the count below turns
      // into false.
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
    // Errors arrive asynchronously; without this round trip the count could be read before the
    // server has handled the request.
    XSync(d, False);
    done = TAKEXERRORS() == 0;
  });
  return done;
}

void x_mark_pill_window(uint64_t window) {
  WITHXDISPLAY([&](Display* d) {
    if (!manager_runs(d)) return;
    const Window w = static_cast<Window>(window);
    // The property is replaced as a whole further down, so states already set are read first and
    // kept. A window holding only ABOVE ends up with ABOVE, STICKY, SKIP_TASKBAR and SKIP_PAGER.
    std::vector<unsigned long> atoms = property_items(d, w, "_NET_WM_STATE", XA_ATOM, 64);
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE",
                             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
      const unsigned long a = atom(d, name, true);
      if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    XChangeProperty(d, w, atom(d, "_NET_WM_STATE", true), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    // This value stands for all desktops in the window manager convention. It is held in an
    // unsigned long because Xlib expects longs for format 32.
    unsigned long all_desktops = 0xFFFFFFFFUL;
    XChangeProperty(d, w, atom(d, "_NET_WM_DESKTOP", true), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&all_desktops), 1);
    // Before the toolkit maps the window through its own connection.
    XSync(d, False);
  });
}

}  // namespace zrn::voice
