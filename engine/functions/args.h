// Argument scanners of @function handlers and the dispatcher EVALFUNCTION. A handler reads its
// arguments in order; reading fewer than the call holds leaves the rest of the call in the line
// as plain text, reading more returns empty texts without error.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/interp/handler_table.h"
#include "engine/interp/level.h"

namespace zrn {

// Evaluates the call starting at lv.pos (on its "@") and replaces it by its result; lv.pos ends
// on the result's last character (one before the call when the result is empty).
void EVALFUNCTION(Level& lv);

// Next argument of the call being evaluated; error 24 when it is not closed by "," or ")".
std::string GETARG(Level& lv);
std::string GETARGUC(Level& lv);
std::string GETARGDEF(Level& lv, std::string_view def);
// GETARG as a 64-bit integer of the language's grammar; OK := the text was a valid integer.
int64_t GETINTARG(Level& lv);

// result := item when result is empty, else result + FIELDSEP + item.
void APPENDITEM(std::string& result, std::string_view item);

// Whether the four bytes at `p` are all ASCII digits, and if so their value, in a few word
// operations (counters are read on every pass of a loop). A byte is a digit when its high half
// is 3 and adding 6 leaves it so (no byte can carry into the next: each stays below 0x40).
inline bool four_digits(const char* p, uint32_t& value) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the low one");
  uint32_t x = 0;
  std::memcpy(&x, p, 4);
  if ((x & 0xF0F0F0F0u) != 0x30303030u || ((x + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u)
    return false;
  // The first byte is the first digit: pairs of digits, then the pair of pairs.
  uint32_t d = x & 0x0F0F0F0Fu;
  d = (d * 10 + (d >> 8)) & 0x00FF00FFu;
  value = (d * 100 + (d >> 16)) & 0xFFFFu;
  return true;
}

// Plain decimal texts (an optional "-", then 1 to `max_digits` digits, the usual counters and
// bounds) read without the general integer grammar; they read the same under it.
inline bool plain_decimal(std::string_view s, int64_t& v, size_t max_digits = 18) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (first == s.size() || s.size() - first > max_digits) return false;
  int64_t x = 0;
  size_t i = first;
  for (uint32_t q = 0; i + 4 <= s.size(); i += 4) {
    if (!four_digits(s.data() + i, q)) return false;
    x = x * 10000 + q;
  }
  for (; i < s.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(s[i]) - unsigned{'0'};
    if (d > 9) return false;
    x = x * 10 + d;
  }
  v = first ? -x : x;
  return true;
}

// plain_decimal of a fast function's argument (engine/interp/handler_table.h).
inline bool plain_decimal(const FastArg& arg, int64_t& v, size_t max_digits = 18) {
  if (arg.digits == 0) return plain_decimal(arg.text, v, max_digits);
  if (arg.digits > max_digits) return false;
  v = arg.number;
  return true;
}

// Counters are canonical non-negative decimals (no sign, no leading zero, at most 18 digits):
// they are stepped digit by digit in the text itself, which gives what converting, adding and
// formatting would give.
inline bool is_canonical_decimal(std::string_view s) {
  if (s.empty() || s.size() > 18 || (s[0] == '0' && s.size() > 1)) return false;
  size_t i = 0;
  for (uint32_t q = 0; i + 4 <= s.size(); i += 4)
    if (!four_digits(s.data() + i, q)) return false;
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) - unsigned{'0'} > 9) return false;
  return true;
}

// result := the decimal text of v, as STRVAL writes it, in result's own buffer.
inline void assign_int(std::string& result, int64_t v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  result.assign(buf, res.ptr);
}

// Truth values of conditions: "1" or "".
inline void set_truth(std::string& result, bool value) {
  result.clear();
  if (value) result.push_back('1');  // cheaper than assigning a literal, in every loop test
}

}  // namespace zrn
