// The VOICE sub-commands and @VOICE functions about the desktop: the pill window, screens, the
// running applications and the user's language.
#pragma once

#include <string>

#include "ext-speech/voice_commands.h"

namespace zrn::voice {

void cmd_pill(CommandCall& c);
void cmd_activate(CommandCall& c);
void cmd_launch(CommandCall& c);

void fn_monitor(ArgReader& a, std::string& r);
void fn_winrect(ArgReader& a, std::string& r);
void fn_window(ArgReader& a, std::string& r);
void fn_front(ArgReader& a, std::string& r);
void fn_syslang(ArgReader& a, std::string& r);

}  // namespace zrn::voice
