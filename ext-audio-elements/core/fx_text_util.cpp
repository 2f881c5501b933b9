/*
 * Converts between text and numbers, handles, colours and UTF-8 prefixes without consulting the
 * locale. The integer parsers share one template that demands the whole text be a number, and
 * handles are built on it by trying the unsigned reading before the signed one. Failure is
 * reported through an empty optional, a zero handle or the caller's fallback colour, not through
 * exceptions of their own.
 */
#include "ext-audio-elements/core/fx_text_util.h"

#include <charconv>
#include <cmath>

namespace zrn::fx {

namespace {

// Only a to z change, so bytes of multi-byte UTF-8 characters pass through untouched.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename T>
std::optional<T> parse_integer(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is dropped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping short of the end means trailing characters: "12a" is no number, although from_chars
  // itself would report 12.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string fx_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

bool fx_same_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::string_view fx_trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<int32_t> fx_parse_int32(std::string_view text) { return parse_integer<int32_t>(text); }
std::optional<int64_t> fx_parse_int64(std::string_view text) { return parse_integer<int64_t>(text); }

uint64_t fx_parse_handle(std::string_view text) {
  if (auto u = parse_integer<uint64_t>(text)) return *u;
  // Reached for negative handles: "-1" fails as unsigned, then becomes the 64-bit pattern
  // 18446744073709551615.
  if (auto s = parse_integer<int64_t>(text)) return static_cast<uint64_t>(*s);
  return 0;
}

std::optional<double> fx_parse_decimal(std::string_view text) {
  // The sign is taken off first and applied at the end, so the check on the first character sees a
  // digit or a point, and a second sign is refused.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would also take "inf" and "nan"; a number here starts with a digit or ".".
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                         std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string fx_utf8_prefix(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) {
    // Step over the lead byte, then over its continuation bytes (10xxxxxx). With count 2, "aéb"
    // gives "aé", which is three bytes.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(text.substr(0, pos));
}

uint32_t FxParseColor(std::string_view text, uint32_t fallback) {
  if (text.size() != 6) return fallback;
  uint32_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_value(text[2 * i]);
    const int lo = hex_value(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return fallback;
    bytes[i] = static_cast<uint32_t>(hi * 16 + lo);
  }
  // Red goes into the lowest byte: "FF8000" gives 255, 128 and 0, packed as 0x0080FF.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
}

}  // namespace zrn::fx
