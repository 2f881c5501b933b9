// Starting an application for a dictation script: a program name looked up along PATH, or a
// path, started directly (never through a shell) in a session of its own, so it outlives the
// script. Its standard streams are /dev/null.
#pragma once

#include <string>

namespace zrn::voice {

// False when the program cannot be found or started.
bool LAUNCHAPP(const std::string& name);

}  // namespace zrn::voice
