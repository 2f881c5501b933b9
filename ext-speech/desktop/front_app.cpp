/*
 * Passes on the X active window's process id, as number or log text.
 */
#include "ext-speech/desktop/front_app.h"

#include "ext-speech/desktop/x_windows.h"

namespace zrn::voice {

int32_t FRONTPID() { return x_active_window_pid(); }

std::string FRONTPROGTEXT() { return "programme " + std::to_string(FRONTPID()); }

}  // namespace zrn::voice
