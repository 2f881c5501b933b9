/*
 * Reports true only when the X server offers XTEST and the X Input extension and agrees on major
 * version 2 of the latter; if one of these steps fails, the result stays false.
 */
#include "ext-speech/keys/desktop_access.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "ext-speech/keys/x_display.h"

namespace zrn::voice {

bool ACCESSTRUSTED(bool /*prompt*/) {
  bool trusted = false;
  WITHXDISPLAY([&](Display* d) {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(d, "XTEST", &opcode, &event, &error)) return;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error)) return;
    int major = 2, minor = 2;
    trusted = XIQueryVersion(d, &major, &minor) == Success && major == 2;
  });
  return trusted;
}

}  // namespace zrn::voice
