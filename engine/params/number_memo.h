// Numbers kept beside frame variables for the line plans of loops: a counter stepped by one line
// and compared by the next is read as a number once, not at every pass. A kept number counts only
// while the variable's text has the size and the bytes it was taken from; the bytes are compared
// in two words, which for the texts kept (plain decimals of up to kExactDecimalDigits digits)
// cover every byte.
#pragma once

#include <cstdint>
#include <string>

#include "engine/functions/args.h"
#include "engine/run/run_state.h"

namespace zrn {

// The bytes of a text of 1 to 15 bytes as two words (overlapping for most sizes).
[[gnu::always_inline]] inline void memo_words(const char* p, size_t n, uint64_t& head,
                                              uint64_t& tail) {
  using digit_words::load;
  if (n >= 8) {
    head = load<uint64_t>(p);
    tail = load<uint64_t>(p + n - 8);
  } else if (n >= 4) {
    head = load<uint32_t>(p);
    tail = load<uint32_t>(p + n - 4);
  } else {
    head = static_cast<unsigned char>(p[0]);
    if (n > 1) head |= static_cast<uint64_t>(static_cast<unsigned char>(p[1])) << 8;
    if (n > 2) head |= static_cast<uint64_t>(static_cast<unsigned char>(p[2])) << 16;
    tail = 0;
  }
}

// The kept words after the text's last byte moved by `delta` (no carry: the byte stays a digit),
// worked out rather than read back: reading the text right after writing its byte would wait for
// the write to reach memory.
inline void memo_step_last_byte(NumberMemo& memo, size_t n, int delta) {
  const auto moved = [delta](unsigned byte) {
    return static_cast<uint64_t>(static_cast<int64_t>(delta)) << (8 * byte);
  };
  if (n >= 8) {
    memo.tail += moved(7);
    if (n == 8) memo.head += moved(7);
  } else if (n >= 4) {
    memo.tail = (memo.tail + moved(3)) & 0xFFFFFFFFu;
    if (n == 4) memo.head = (memo.head + moved(3)) & 0xFFFFFFFFu;
  } else {
    memo.head += moved(static_cast<unsigned>(n - 1));
  }
}

// Whether `memo` holds the number of `text` as it stands.
[[gnu::always_inline]] inline bool memo_holds(const NumberMemo& memo, const std::string& text) {
  const size_t n = text.size();
  if (n != memo.size || n - 1 >= kExactDecimalDigits) return false;  // n == 0 included
  uint64_t head = 0, tail = 0;
  memo_words(text.data(), n, head, tail);
  return head == memo.head && tail == memo.tail;
}

// Keeps `value`, the plain decimal `text` reads as (of up to kExactDecimalDigits digits).
inline void memo_keep(NumberMemo& memo, const std::string& text, int64_t value) {
  const size_t n = text.size();
  if (n - 1 >= kExactDecimalDigits) return;
  memo_words(text.data(), n, memo.head, memo.tail);
  memo.size = static_cast<uint8_t>(n);
  memo.value = value;
  memo.canonical = text[0] != '-' && (text[0] != '0' || n == 1);
}

// memo_decimal when the memo does not hold: apart, so that the path of a held number stays short.
[[gnu::noinline]] inline bool read_and_keep_decimal(NumberMemo& memo, const std::string& text,
                                                    int64_t& value) {
  if (!plain_decimal(text, value, kExactDecimalDigits)) return false;
  memo_keep(memo, text, value);
  return true;
}

// The plain decimal (of up to kExactDecimalDigits digits) a frame variable reads as, from its
// memo when that holds, else read and kept; false when the text is no such decimal.
[[gnu::always_inline]] inline bool memo_decimal(NumberMemo& memo, const std::string& text,
                                                int64_t& value) {
  if (!memo_holds(memo, text)) return read_and_keep_decimal(memo, text, value);
  value = memo.value;
  return true;
}

}  // namespace zrn
