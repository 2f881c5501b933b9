// Which lines let the user interface breathe before they run: ELSE ELSIF END EXIT GOSUB GOTO IF
// LIST PARSE REPEAT SHIFT UNTIL WEND WHILE and assignments pump at most every 2 ms; every other
// command pumps first.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zrn {

namespace detail {
constexpr std::array<bool, 256> make_light_commands() {
  std::array<bool, 256> set{};
  for (char c : std::string_view("89:<BCGLOT[ade")) set[static_cast<unsigned char>(c)] = true;
  return set;
}
constexpr std::array<bool, 256> kLightCommands = make_light_commands();
}  // namespace detail

// Whether `line` (compiled) pumps every time, rather than when 2 ms have passed.
inline bool pumps_always(const std::string& line) {
  return line.size() >= 2 && line[0] == '_' &&
         !detail::kLightCommands[static_cast<unsigned char>(line[1])];
}

}  // namespace zrn
