// The VOICE sub-commands and @VOICE functions of keys: TRIGGER, HOTKEY, TESTKEY, ASKACCESS,
// KEYDOWN and ACCESS.
#pragma once

#include <string>

#include "ext-speech/voice_commands.h"

namespace zrn::voice {

void TRIGGERCOMMAND(CommandCall& c);
void HOTKEYCOMMAND(CommandCall& c);
void TESTKEYCOMMAND(CommandCall& c);
void ASKACCESSCOMMAND(CommandCall& c);

// With STATELOCK held, as every function. False for a key name that is not a key (status 13).
bool KEYDOWNFUNCTION(ArgReader& args, std::string& result);
void ACCESSFUNCTION(ArgReader& args, std::string& result);

}  // namespace zrn::voice
