#include "ext-speech/desktop/front_app.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "ext-speech/keys/x_display.h"

namespace zrn::voice {
namespace {

// One item of a window property of the given type, or `fallback`.
unsigned long window_property(Display* d, Window w, const char* name, Atom type,
                              unsigned long fallback) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(d, name, True);
  if (property == None) return fallback;
  const int status = XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format,
                                        &count, &after, &data);
  unsigned long value = fallback;
  if (status == Success && actual == type && format == 32 && count == 1 && data != nullptr) {
    value = *reinterpret_cast<unsigned long*>(data);
  }
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace

int32_t FRONTPID() {
  int32_t pid = 0;
  WITHXDISPLAY([&](Display* d) {
    const Window active =
        window_property(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW, None);
    if (active == None) return;
    pid = static_cast<int32_t>(window_property(d, active, "_NET_WM_PID", XA_CARDINAL, 0));
  });
  return pid;
}

std::string FRONTPROGTEXT() { return "programme " + std::to_string(FRONTPID()); }

}  // namespace zrn::voice
