// Every routine tests for pure ASCII first and then works byte-wise: most script texts are ASCII.
#include "support/utf8.h"

#include <cstring>

namespace zrn {

// Indexed by byte minus 128. Zero marks the five bytes without a character of their own; U8CHR
// then keeps the number itself as the code point.
const char32_t CP1252HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

namespace {

constexpr int64_t kMaxInt32 = 2147483647;

inline unsigned char byte_at(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Byte of the code page whose high-table entry is cp, or -1.
int cp1252_byte_of(char32_t cp) {
  for (int k = 0; k < 32; ++k) {
    // A cp of 0 would match an empty entry, so callers ask only for code points above 255.
    if (CP1252HIGH[k] == cp) return 128 + k;
  }
  return -1;
}

// A delimited sequence that is also a Unicode scalar value in its shortest form.
bool is_scalar_sequence(char32_t cp, int len) {
  // U8SEQLEN checks shape only: E0 80 80 passes it with length 3 yet decodes to 0. Two-byte forms
  // need no test here, as a lead byte of at least C2 already gives 0x80 or more.
  if (len == 3 && cp < 0x800) return false;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
  return cp < 0xD800 || cp > 0xDFFF;
}

}  // namespace

// Needs i below the size. The result is 1 for ASCII and also for a stray or cut-off byte, so a
// loop adding it always advances and never runs past the end.
int U8SEQLEN(std::string_view s, std::size_t i) {
  unsigned b = byte_at(s, i);
  if (b < 0x80) return 1;
  int want;
  if ((b & 0xE0) == 0xC0) {
    want = 2;
  } else if ((b & 0xF0) == 0xE0) {
    want = 3;
  } else if ((b & 0xF8) == 0xF0) {
    want = 4;
  } else {
    return 1;
  }
  // The length test must precede the loop below, which reads want - 1 more bytes. C0 and C1 could
  // only start overlong forms, and leads above F4 exceed 0x10FFFF.
  if (s.size() - i < static_cast<std::size_t>(want) || b < 0xC2 || b > 0xF4) return 1;
  for (int k = 1; k < want; ++k) {
    if ((byte_at(s, i + k) & 0xC0) != 0x80) return 1;
  }
  return want;
}

// The len must come from U8SEQLEN at the same i, since nothing is checked here. E2 82 AC gives
// 0x2000 + 0x80 + 0x2C = 0x20AC; with length 1 a stray byte comes back as its raw value.
char32_t u8_decode(std::string_view s, std::size_t i, int len) {
  char32_t b1 = byte_at(s, i);
  switch (len) {
    case 2:
      return ((b1 & 0x1F) << 6) | (byte_at(s, i + 1) & 0x3F);
    case 3:
      return ((b1 & 0x0F) << 12) | ((byte_at(s, i + 1) & 0x3Fu) << 6) | (byte_at(s, i + 2) & 0x3F);
    case 4:
      return ((b1 & 0x07) << 18) | ((byte_at(s, i + 1) & 0x3Fu) << 12) |
             ((byte_at(s, i + 2) & 0x3Fu) << 6) | (byte_at(s, i + 3) & 0x3F);
    default:
      return b1;
  }
}

// Encodes whatever it gets, surrogates included, so callers replace those with 0xFFFD first.
void u8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool U8ISASCII(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  while (n >= 8) {
    uint64_t w;
    // memcpy allows an unaligned start, and the mask is the same in each byte, so byte order does
    // not matter.
    std::memcpy(&w, p, 8);
    if (w & 0x8080808080808080ull) return false;
    p += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p) {
    if (static_cast<unsigned char>(*p) & 0x80) return false;
  }
  return true;
}

int64_t U8LENGTH(std::string_view s) {
  if (U8ISASCII(s)) return static_cast<int64_t>(s.size());
  int64_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += U8SEQLEN(s, i)) ++count;
  return count;
}

// Turns a 1-based character number into a 1-based byte position: in C3 A9 61, character 2 starts
// at byte 3. Past the end it is the length plus 1, which U8COPY relies on for its end.
int64_t U8BYTEINDEX(std::string_view s, int64_t n) {
  if (n <= 0) return 1;
  const int64_t len = static_cast<int64_t>(s.size());
  if (U8ISASCII(s)) return n <= len ? n : len + 1;
  std::size_t pos = 0;
  for (int64_t k = 1; k < n; ++k) {
    if (pos >= s.size()) return len + 1;
    pos += U8SEQLEN(s, pos);
  }
  return pos >= s.size() ? len + 1 : static_cast<int64_t>(pos) + 1;
}

// A position inside a character counts as the following one: in C3 A9 61, bytes 2 and 3 both give
// 2. ASCII text returns p unchanged, even past the end.
int64_t U8CHARINDEX(std::string_view s, int64_t p) {
  if (p < 2 || U8ISASCII(s)) return p;
  int64_t count = 1;
  std::size_t pos = 0;
  while (pos < s.size() && static_cast<int64_t>(pos) + 1 < p) {
    pos += U8SEQLEN(s, pos);
    ++count;
  }
  return count;
}

std::string U8COPY(std::string_view s, int64_t first, int64_t count) {
  if (count <= 0) return {};
  if (first < 1) first = 1;
  const int64_t len = static_cast<int64_t>(s.size());
  if (U8ISASCII(s)) {
    if (first > len) return {};
    // Comparing with the remaining length, rather than adding first and count, cannot overflow for
    // a huge count.
    int64_t take = count < len - (first - 1) ? count : len - (first - 1);
    return std::string(s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(take)));
  }
  int64_t start = U8BYTEINDEX(s, first);
  if (start > len) return {};
  // The end is clipped like a 32-bit character number would be; beyond it the rest is taken.
  int64_t end = count > kMaxInt32 - first ? len + 1 : U8BYTEINDEX(s, first + count);
  return std::string(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start)));
}

int64_t U8ASC(std::string_view s) {
  if (s.empty()) return 0;
  char32_t cp = u8_decode(s, 0, U8SEQLEN(s, 0));
  // Code points up to 255 are returned directly; higher ones prefer their code page byte, so
  // 0x20AC gives 128, and the rest return the code point.
  if (cp <= 255) return cp;
  int k = cp1252_byte_of(cp);
  return k >= 0 ? k : static_cast<int64_t>(cp);
}

std::string U8CHR(int64_t v) {
  // The second modulo brings a negative remainder into 0 to 255: -1 becomes 255 and -256 becomes
  // 0.
  if (v < 0) v = ((v % 256) + 256) % 256;
  if (v > 0x10FFFF) v %= 256;
  if (v < 128) return std::string(1, static_cast<char>(v));
  char32_t cp = static_cast<char32_t>(v);
  // The upper bound keeps the index within the 32 entries; 128 becomes 0x20AC, while 129 has a
  // zero entry and stays 0x81.
  if (v <= 159 && CP1252HIGH[v - 128] != 0) cp = CP1252HIGH[v - 128];
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  std::string out;
  u8_append(out, cp);
  return out;
}

bool U8ISVALID(std::string_view s) {
  if (U8ISASCII(s)) return true;
  for (std::size_t i = 0; i < s.size();) {
    int n = U8SEQLEN(s, i);
    // A length of 1 on a high byte is how U8SEQLEN reports a malformed sequence.
    if (n == 1 && byte_at(s, i) >= 0x80) return false;
    i += n;
  }
  return true;
}

std::string U8TOCP1252(std::string_view s, bool& ok) {
  ok = true;
  if (U8ISASCII(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int n = U8SEQLEN(s, i);
    if (n == 1) {
      // ASCII and stray high bytes pass through unchanged, without clearing ok.
      out.push_back(s[i]);
    } else {
      char32_t cp = u8_decode(s, i, n);
      int b = cp <= 255 ? static_cast<int>(cp) : cp1252_byte_of(cp);
      if (b < 0) {
        // One character without a byte abandons the whole conversion: the caller gets the original
        // text, not a partial result.
        ok = false;
        return std::string(s);
      }
      out.push_back(static_cast<char>(b));
    }
    i += n;
  }
  return out;
}

std::string CP1252TOU8(std::string_view s) {
  if (U8ISASCII(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char b : s) {
    if (b < 128) {
      out.push_back(static_cast<char>(b));
    } else {
      out += U8CHR(b);
    }
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int n = U8SEQLEN(s, i);
    char32_t cp = u8_decode(s, i, n);
    if (n == 1 && cp >= 0x80) cp = 0xFFFD;
    // The decoded value is tested before the surrogate split, so a well-shaped but illegal
    // sequence yields one 0xFFFD, while stray bytes yield one each.
    if (n > 1 && !is_scalar_sequence(cp, n)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // The remaining 20 bits split in halves: 0x1F600 leaves 0xF600, giving D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    // A high surrogate pairs only with a low one right after it, and the size test guards that
    // look-ahead; the extra increment then skips the low half.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    u8_append(out, u);
  }
  return out;
}

std::string utf8_sanitize(std::string_view s) {
  if (U8ISASCII(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int n = U8SEQLEN(s, i);
    char32_t cp = u8_decode(s, i, n);
    bool bad = (n == 1 && cp >= 0x80) || (n > 1 && !is_scalar_sequence(cp, n));
    if (bad) {
      u8_append(out, 0xFFFD);
    } else {
      // Good sequences are copied byte for byte, so valid text comes out identical.
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace zrn
