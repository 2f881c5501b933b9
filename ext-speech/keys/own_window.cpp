/*
 * Descends from the root window through the child under the pointer, comparing each one's recorded
 * process id with ours, and stops at the first match, where no child lies under the pointer, or
 * after kDeepestWindow levels.
 */
#include "ext-speech/keys/own_window.h"

#include <X11/Xatom.h>
#include <unistd.h>

namespace zrn::voice {
namespace {

constexpr int kDeepestWindow = 8;  // frames, client window and a few nested ones

bool owned_by_us(Display* d, Window w, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  bool ours = false;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &left, &data) == Success &&
      type == XA_CARDINAL && format == 32 && items == 1 && data != nullptr) {
    // Xlib returns format 32 items as longs, even where a long has 64 bits, hence the unsigned
    // long.
    ours = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
  }
  if (data != nullptr) XFree(data);
  return ours;
}

}  // namespace

bool ISOWNWINDOW(Display* d) {
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window at = DefaultRootWindow(d);
  for (int depth = 0; depth < kDeepestWindow; ++depth) {
    Window root = None, child = None;
    int rx, ry, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(d, at, &root, &child, &rx, &ry, &wx, &wy, &mask) || child == None) {
      return false;
    }
    if (owned_by_us(d, child, pid_atom)) return true;
    at = child;
  }
  return false;
}

}  // namespace zrn::voice
