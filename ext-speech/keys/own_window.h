// Whether the pointer is over one of this process's windows (a click there is the user working
// with the script's own dialogs, not with the application being dictated into).
#pragma once

#include <X11/Xlib.h>

namespace zrn::voice {

// Walks from the root down the windows under the pointer; true when one of them carries this
// process's id (_NET_WM_PID), as every toolkit window does, framed by a window manager or not.
bool ISOWNWINDOW(Display* d);

}  // namespace zrn::voice
