// The speech extension's own connection to the X server for short queries (held keys, keyboard
// map, the active window), shared by every thread under one lock. The keyboard watcher and the
// key poster keep connections of their own, so a slow query never delays them.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace zrn::voice {

// Runs `work` with the query connection under its lock. Returns false without calling it when no
// X server can be reached (no DISPLAY, or the server refused); a later call tries again.
bool WITHXDISPLAY(const std::function<void(Display*)>& work);

}  // namespace zrn::voice
