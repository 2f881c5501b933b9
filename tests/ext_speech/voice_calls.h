// Calls into the speech extension's entry points with argument blocks as the host writes them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ext-speech/voice_entry.h"

namespace zrn::voice {

// Items, each ended by NUL, one more NUL; commands get at least eight parameter items after the
// name.
inline std::string block(std::vector<std::string> items, bool command) {
  if (command) {
    while (items.size() < 9) items.push_back("");
  }
  std::string b;
  for (const std::string& i : items) {
    b += i;
    b += '\0';
  }
  b += '\0';
  return b;
}

inline int32_t command(std::vector<std::string> items) {
  const std::string b = block(std::move(items), true);
  return voice_command(b.data());
}

// `status`, when given, receives what the status entry point reports for the call.
inline std::string function(std::vector<std::string> items, int32_t* status = nullptr) {
  const std::string b = block(std::move(items), false);
  std::string result = voice_function(b.data());
  if (status != nullptr) *status = voice_status();
  return result;
}

inline std::string error_text() { return function({"VOICE", "ERROR"}); }

}  // namespace zrn::voice
