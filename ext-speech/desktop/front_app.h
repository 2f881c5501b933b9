// The application in front: the process that owns the active window, as the window manager
// announces it, or without a window manager the owner of the window with the input focus.
// Without an X server there is none.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// The process id of the active window's owner, 0 when it is unknown.
int32_t FRONTPID();
// "programme " + FRONTPID in decimal: how the live log names where the cursor was.
std::string FRONTPROGTEXT();

}  // namespace zrn::voice
