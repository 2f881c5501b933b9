/*
 * Splits a combination at "+", looks each name up, and gathers modifier bits from the names in
 * front and the key from the last.
 */
#include "ext-speech/keys/hotkey_parse.h"

#include "ext-speech/keys/key_names.h"
#include "ext-speech/voice_args.h"

namespace zrn::voice {

bool PARSEHOTKEY(const std::string& spec, TTrigger& out, std::string& error) {
  out = TTrigger{};
  std::string rest = trimmed(spec);
  if (rest.empty()) return true;
  while (!rest.empty()) {
    const size_t plus = rest.find('+');
    const std::string part = rest.substr(0, plus);
    // A trailing "+" adds no empty name: "ctrl+" ends with Ctrl (17) as the key and mods 0.
    rest = plus == std::string::npos ? std::string() : rest.substr(plus + 1);
    const int32_t code = KEYNAMECODE(part);
    if (code == 0) {
      error = "Unknown key: " + part;
      return false;
    }
    // Only the last name is the key; a non-modifier in front adds nothing.
    if (!rest.empty()) {
      out.mods |= MODIFIERBIT(code);
    } else {
      out.vk = code;
    }
  }
  out.modOnly = ISMODIFIERKEY(out.vk);
  return out.vk != 0;
}

}  // namespace zrn::voice
