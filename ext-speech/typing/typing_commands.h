// The VOICE sub-commands that type: TYPE, RETYPE, KEY and LIVENOTE.
#pragma once

#include "ext-speech/voice_commands.h"

namespace zrn::voice {

void TYPESUBCOMMAND(CommandCall& c);
void RETYPESUBCOMMAND(CommandCall& c);
void KEYSUBCOMMAND(CommandCall& c);
void LIVENOTESUBCOMMAND(CommandCall& c);

}  // namespace zrn::voice
