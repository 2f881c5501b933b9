// The keyboard thread: one per process, started by the first TRIGGER, HOTKEY or STREAM, living
// until the process ends. It watches every key and button of the desktop on its own connection
// to the X server and hands them to the key hook.
#pragma once

namespace zrn::voice {

// Starts the thread unless it runs. When it cannot be created: the error "Cannot create the
// keyboard thread", false, and the next call tries again.
bool ENSUREKEYBOARDTHREAD();

}  // namespace zrn::voice
