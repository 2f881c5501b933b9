// The speech extension's connections to the X server. Each part that talks to the server keeps
// a connection of its own (the keyboard watcher, the key poster), and short queries (held keys,
// keyboard map, windows) share one under a lock, so a slow query never delays the others.
//
// Xlib's own error handler ends the process on any protocol error, and a window may vanish
// between two requests at any time: on the extension's connections an error is counted for the
// calling thread instead. Errors on the host's connections still reach the handler it had.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace zrn::voice {

// Opens a connection of the extension's own to DISPLAY; nullptr when no server can be reached.
Display* OPENXCONNECTION();
void CLOSEXCONNECTION(Display* d);

// Protocol errors counted on the calling thread since its last call (the count starts again).
int TAKEXERRORS();

// Runs `work` with the query connection under its lock. Returns false without calling it when no
// X server can be reached (no DISPLAY, or the server refused); a later call tries again.
bool WITHXDISPLAY(const std::function<void(Display*)>& work);

}  // namespace zrn::voice
