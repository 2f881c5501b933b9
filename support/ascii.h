// ASCII-only letter case, trimming and hex digits. Bytes outside ASCII pass unchanged, so UTF-8
// and raw bytes keep their values, and nothing here depends on the process locale.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Value of a hexadecimal digit of either case, or -1.
constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Controls and the blank (bytes 0 to 32), the set the trimming helpers strip.
constexpr bool is_trim_char(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string ascii_upper_copy(std::string_view s);
std::string ascii_lower_copy(std::string_view s);
void ascii_upper_in_place(std::string& s);
// Equal but for the case of ASCII letters.
bool ascii_iequal(std::string_view a, std::string_view b);
// s without bytes 0 to 32 at either end.
std::string_view trim_view(std::string_view s);

}  // namespace zrn
