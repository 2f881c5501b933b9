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

// Counters and bounds are read on every pass of a loop, so their digits are checked and
// converted a word at a time. A byte is a digit when its high half is 3 and adding 6 leaves it
// so (no byte can carry into the next: each stays below 0x40). The first byte of a text is the
// low byte of its word, and the most significant digit.
namespace digit_words {
static_assert(std::endian::native == std::endian::little, "the first byte is the low one");

template <typename Word>
[[gnu::always_inline]] inline Word load(const char* p) {
  Word x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

template <typename Word>
[[gnu::always_inline]] inline bool all_digits(Word x) {
  constexpr Word kHigh = static_cast<Word>(0xF0F0F0F0F0F0F0F0ull);
  constexpr Word kThree = static_cast<Word>(0x3030303030303030ull);
  constexpr Word kSix = static_cast<Word>(0x0606060606060606ull);
  return (x & kHigh) == kThree && ((x + kSix) & kHigh) == kThree;
}

// The value of a word of digit values (0-9 per byte, first byte most significant).
[[gnu::always_inline]] inline uint32_t value(uint32_t d) {
  d = (d * 10 + (d >> 8)) & 0x00FF00FFu;
  return (d * 100 + (d >> 16)) & 0xFFFFu;
}
[[gnu::always_inline]] inline uint64_t value(uint64_t d) {
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
  return (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
}

inline constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                            100000000};

// The value of the `n` bytes at `p` (0 unless `Convert`) when they are all digits, else -1; for
// n of at least the word size and at most 18. Full words from the start, then one word ending at
// the text's end, which reads again some bytes already checked (its low ones, dropped from the
// value): nothing beyond the text is read.
template <typename Word, bool Convert>
[[gnu::always_inline]] inline int64_t read_words(const char* p, size_t n) {
  constexpr size_t kSize = sizeof(Word);
  constexpr Word kLowHalves = static_cast<Word>(0x0F0F0F0F0F0F0F0Full);
  uint64_t x = 0;
  size_t i = 0;
  for (; i + kSize <= n; i += kSize) {
    const Word w = load<Word>(p + i);
    if (!all_digits(w)) return -1;
    if (Convert) x = x * kPowersOfTen[kSize] + value(static_cast<Word>(w & kLowHalves));
  }
  const size_t rest = n - i;
  if (rest == 0) return static_cast<int64_t>(x);
  const Word w = load<Word>(p + n - kSize);
  if (!all_digits(w)) return -1;
  if (Convert) {
    const Word kept = static_cast<Word>(~Word{0} << (8 * (kSize - rest)));
    x = x * kPowersOfTen[rest] + value(static_cast<Word>(w & kLowHalves & kept));
  }
  return static_cast<int64_t>(x);
}

// Eight digits and more, apart: their constants would cost the short ones' callers registers.
template <bool Convert>
[[gnu::noinline]] inline int64_t read_long_digits(const char* p, size_t n) {
  return read_words<uint64_t, Convert>(p, n);
}

// The digits of [p, p + n), n from 1 to 18: their value (0 unless `Convert`) when they all are
// digits, else -1.
template <bool Convert>
[[gnu::always_inline]] inline int64_t read_digits(const char* p, size_t n) {
  if (n >= 8) return read_long_digits<Convert>(p, n);
  if (n >= 4) return read_words<uint32_t, Convert>(p, n);
  int64_t x = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
    if (d > 9) return -1;
    if (Convert) x = x * 10 + d;
  }
  return x;
}
}  // namespace digit_words

// Plain decimal texts (an optional "-", then 1 to `max_digits` digits, at most 18, the usual
// counters and bounds) read without the general integer grammar; they read the same under it.
[[gnu::always_inline]] inline bool plain_decimal(std::string_view s, int64_t& v,
                                                 size_t max_digits = 18) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  const size_t n = s.size() - first;
  if (n == 0 || n > max_digits) return false;
  const int64_t x = digit_words::read_digits<true>(s.data() + first, n);
  if (x < 0) return false;
  v = first ? -x : x;
  return true;
}

// Plain decimals of up to this many digits compare as integers: their doubles are exact, so
// the float parser is not needed (the common case in loops).
constexpr size_t kExactDecimalDigits = 15;

// plain_decimal of a fast function's argument (engine/interp/handler_table.h).
[[gnu::always_inline]] inline bool plain_decimal(const FastArg& arg, int64_t& v,
                                                 size_t max_digits = 18) {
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
  return digit_words::read_digits<false>(s.data(), s.size()) == 0;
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
