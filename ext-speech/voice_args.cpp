// The argument block reader and the small text helpers of the entry points.
#include "ext-speech/voice_args.h"

#include <cstring>

#include "support/ascii.h"

namespace zrn::voice {

ArgReader::ArgReader(const char* block, int32_t guaranteed)
    : m_pos(block), m_left_guaranteed(guaranteed) {
  // With no block, next() returns "" before it touches m_pos.
  if (block == nullptr) m_ended = true;
}

std::string ArgReader::next() {
  if (m_ended) return {};
  const size_t n = std::strlen(m_pos);
  std::string item(m_pos, n);
  // Guaranteed items are stepped over even when empty. With two guaranteed, "A", NUL, NUL, NUL
  // gives "A", then "", and the third read meets the terminator and ends the block for good.
  if (m_left_guaranteed > 0) {
    --m_left_guaranteed;
    m_pos += n + 1;
  } else if (n == 0) {
    m_ended = true;  // the terminator, or an empty item that cannot be told from it
  } else {
    m_pos += n + 1;
  }
  return item;
}

std::string ArgReader::next_trimmed() { return trimmed(next()); }

std::string ArgReader::next_upper() { return ascii_upper_copy(next_trimmed()); }

std::string ArgReader::next_lower() { return ascii_lower_copy(next_trimmed()); }

int32_t ArgReader::next_number(int32_t fallback) {
  int32_t v = 0;
  return parse_whole(next_trimmed(), v) ? v : fallback;
}

std::string trimmed(const std::string& s) { return std::string(trim_view(s)); }

// `value` is written only on success; an empty text or a lone sign fails.
bool parse_whole(const std::string& text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The bound is one above the largest int32 so that "-2147483648" gets through; the unsigned
    // form is refused after the sign is applied. Checking at each digit also keeps v from
    // overflowing on long input.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string decimal(int64_t n) {
  char buf[24];
  char* p = buf + sizeof buf;
  const bool negative = n < 0;
  // Negating as unsigned keeps the smallest int64 valid, where -n would overflow.
  uint64_t u = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // Digits are written backwards from the end of the buffer, and the loop runs at least once so
  // that 0 gives "0".
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  return std::string(p, buf + sizeof buf);
}

}  // namespace zrn::voice
