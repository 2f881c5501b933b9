// Key combinations as scripts write them: names joined by "+", the last one the key, the ones
// in front its modifiers ("ctrl+alt+a").
#pragma once

#include <string>

#include "ext-speech/keys/key_trigger.h"

namespace zrn::voice {

// Parses `spec` into `out` (held cleared). An empty spec gives true with vk 0 (switched off).
// False for a name that is not a key, with `error` set to "Unknown key: " + that name; `out`
// is then undefined, so callers parse into a temporary and keep their old value.
bool PARSEHOTKEY(const std::string& spec, TTrigger& out, std::string& error);

}  // namespace zrn::voice
