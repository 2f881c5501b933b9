// Hex, Base64 and Base64url text forms.
#include "crypto/encoding.h"

#include <array>
#include <cstdint>

namespace zrn {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kB64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline bool is_blank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 0..63 for alphabet characters, -1 otherwise.
constexpr std::array<int8_t, 256> make_b64_table() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kB64Alphabet[i])] = int8_t(i);
  return t;
}
constexpr std::array<int8_t, 256> kB64Value = make_b64_table();

}  // namespace

std::string ZRNHEXENC(std::string_view bytes) {
  std::string out(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kHexDigits[b >> 4];
    out[2 * i + 1] = kHexDigits[b & 15];
  }
  return out;
}

// Blanks are skipped even between the two digits of a byte, so "4 8" gives "H". A bad character or
// an odd number of digits gives an empty string, which callers can't tell from empty input.
std::string ZRNHEXDEC(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2);
  int high = -1;
  for (unsigned char c : text) {
    if (is_blank(c)) continue;
    const int v = hex_value(c);
    if (v < 0) return {};
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>((high << 4) | v));
      high = -1;
    }
  }
  if (high >= 0) return {};
  return out;
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out.push_back(kB64Alphabet[v >> 18]);
    out.push_back(kB64Alphabet[(v >> 12) & 63]);
    out.push_back(kB64Alphabet[(v >> 6) & 63]);
    out.push_back(kB64Alphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two left-over bytes are placed at the top of the 24-bit group and zero-filled. The
    // single byte "M" (0x4D) gives indexes 19 and 16, so "TQ==".
    uint32_t v = at(i) << 16;
    if (rest == 2) v |= at(i + 1) << 8;
    out.push_back(kB64Alphabet[v >> 18]);
    out.push_back(kB64Alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kB64Alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Lenient: stops at the first '=' and skips characters outside the alphabet, with no error result.
// Callers that need strict input must check it first, as ZRNB64VALID and ZRNB64URLDEC do.
std::string base64_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int have = 0;
  for (unsigned char c : text) {
    if (c == '=') break;
    const int v = kB64Value[c];
    if (v < 0) continue;
    acc = (acc << 6) | uint32_t(v);
    if (++have == 4) {
      out.push_back(static_cast<char>(acc >> 16));
      out.push_back(static_cast<char>(acc >> 8));
      out.push_back(static_cast<char>(acc));
      acc = 0;
      have = 0;
    }
  }
  // Two characters hold 12 bits, so 4 spare bits are shifted out; three hold 18, with 2 spare.
  // "TQ" gives 1232, and 1232 >> 4 is 77, "M". A single left-over character has too few bits for a
  // byte and is dropped.
  if (have == 2) {
    out.push_back(static_cast<char>(acc >> 4));
  } else if (have == 3) {
    out.push_back(static_cast<char>(acc >> 10));
    out.push_back(static_cast<char>(acc >> 2));
  }
  return out;
}

// Blanks don't count towards the length, and once a '=' is seen only '=' or blanks may follow.
// "TQ==" passes, while "TQ" and empty text fail.
bool ZRNB64VALID(std::string_view text) {
  size_t count = 0;
  int fills = 0;
  for (unsigned char c : text) {
    if (is_blank(c)) continue;
    ++count;
    if (c == '=') {
      ++fills;
    } else if (kB64Value[c] < 0 || fills > 0) {
      return false;
    }
  }
  return count > 0 && count % 4 == 0 && fills <= 2;
}

std::string ZRNB64URLENC(std::string_view bytes) {
  std::string out = base64_encode(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

bool ZRNB64URLDEC(std::string_view text, std::string& bytes) {
  // Cleared first, so a false result leaves bytes empty; text must not point into bytes.
  bytes.clear();
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  std::string standard(text.substr(begin, end - begin));
  for (char& c : standard) {
    // The standard '+' and '/' are refused, as are '=' and inner blanks, whose table value is -1.
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
    else if (c == '+' || c == '/' || kB64Value[static_cast<unsigned char>(c)] < 0) return false;
  }
  // No byte count encodes to a remainder of 1. Remainders 2 and 3 are padded to a full group, and
  // empty text succeeds with empty bytes.
  if (standard.size() % 4 == 1) return false;
  while (standard.size() % 4 != 0) standard.push_back('=');
  bytes = base64_decode(standard);
  return true;
}

}  // namespace zrn
