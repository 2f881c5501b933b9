/*
 * Turns number text into a signed integer of 32 or 64 bits. One parser reads sign, base and digits
 * into an unsigned bit pattern; the two public functions choose the width and reinterpret that
 * pattern as signed. The caller's result is written only after the whole text has been accepted.
 */
#include "support/platform_int.h"

#include "support/ascii.h"

namespace zrn {

namespace {

// The value as a bit pattern of the given width (32 or 64), two's complement when negative.
bool platform_int(std::string_view s, int bits, uint64_t& out) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < s.size() && s[i] == '&') {
    base = 8;
    ++i;
  } else if (i < s.size() && s[i] == '%') {
    base = 2;
    ++i;
  }
  if (i >= s.size()) return false;
  const uint64_t all = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  const uint64_t sign_bit = uint64_t{1} << (bits - 1);
  const uint64_t limit = base != 10 ? all : (negative ? sign_bit : sign_bit - 1);
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const int d = hex_digit(s[i]);
    if (d < 0 || static_cast<unsigned>(d) >= base) return false;
    // Tested before multiplying, so v cannot pass limit: in 32 bits, 214748364 followed by 8 is
    // refused when positive, as (2147483647 - 8) / 10 is 214748363, but fits after a minus sign.
    if (v > (limit - static_cast<unsigned>(d)) / base) return false;
    v = v * base + static_cast<unsigned>(d);
  }
  // Negating sets the high half too; the mask cuts "-1" to 0xFFFFFFFF in 32 bits.
  out = (negative ? ~v + 1 : v) & all;
  return true;
}

}  // namespace

bool platform_int32(std::string_view s, int32_t& out) {
  uint64_t v = 0;
  if (!platform_int(s, 32, v)) return false;
  out = static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

bool platform_int64(std::string_view s, int64_t& out) {
  uint64_t v = 0;
  if (!platform_int(s, 64, v)) return false;
  out = static_cast<int64_t>(v);
  return true;
}

}  // namespace zrn
