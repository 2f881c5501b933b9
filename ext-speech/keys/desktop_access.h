// Whether the desktop lets this process watch every key and type keys of its own: an X server
// with XInput 2 (to watch) and the test extension (to type). There is nothing to grant on this
// desktop, so there is no prompt either.
#pragma once

namespace zrn::voice {

// `prompt` asks the user where a desktop can grant the right; this one cannot, so it is ignored.
bool ACCESSTRUSTED(bool prompt);

}  // namespace zrn::voice
