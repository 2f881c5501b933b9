// Encodings on load and save, the accent-folding comparison and the quicksort of the runtime's
// string list. The comparison folds and lower-cases on the fly, without building new texts, since
// sorting calls it n log n times.
#include "support/zrn_string_list.h"

#include <algorithm>

#include "support/file_stream.h"
#include "support/os_path.h"
#include "support/safe_file.h"
#include "support/os_path.h"
#include "support/streams.h"
#include "support/utf8.h"

namespace zrn {

namespace {

constexpr std::string_view kFoldLatin1 = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr std::string_view kFoldExtA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSs"
    "SsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kFoldLatin1.size() == 64 && kFoldExtA.size() == 128);

inline unsigned char ascii_up(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline unsigned char ascii_low(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline bool is_foldable_lead(unsigned char c) { return c >= 0xC3 && c <= 0xC5; }
inline bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
inline unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The code point of a foldable two-byte unit at i, or 0 when the byte at i stands alone.
inline char32_t unit_cp(std::string_view s, std::size_t i) {
  if (is_foldable_lead(at(s, i)) && i + 1 < s.size() && is_continuation(at(s, i + 1))) {
    return ((at(s, i) & 0x1Fu) << 6) | (at(s, i + 1) & 0x3Fu);
  }
  return 0;
}

inline unsigned char fold_cp(char32_t cp) {
  return static_cast<unsigned char>(cp < 0x100 ? kFoldLatin1[cp - 0xC0] : kFoldExtA[cp - 0x100]);
}

// Simple lower case of U+00C0..U+017F; U+0130 has the two-character lower case i + U+0307.
char32_t lower_cp(char32_t cp) {
  if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 0x20;
  if (cp <= 0xFF) return cp;
  if (cp == 0x130) return 'i';
  if (cp <= 0x137) return (cp % 2 == 0) ? cp + 1 : cp;
  if (cp >= 0x139 && cp <= 0x148) return (cp % 2 == 1) ? cp + 1 : cp;
  if (cp >= 0x14A && cp <= 0x177) return (cp % 2 == 0) ? cp + 1 : cp;
  if (cp == 0x178) return 0xFF;
  if (cp >= 0x179 && cp <= 0x17E) return (cp % 2 == 1) ? cp + 1 : cp;
  return cp;
}

// Walks a text as the bytes of its lower-cased form. Only ASCII letters and the two-byte letters
// of the fold range can tell two texts apart once their folded forms are equal, so the rest of
// Unicode needs no mapping here: it is byte-identical in both texts up to the first difference.
class LowerCursor {
 public:
  LowerCursor(std::string_view s, std::size_t i) : m_s(s), m_i(i) {}
  // Next byte, or -1 at the end.
  int next() {
    if (m_pending_pos < m_pending_len) return m_pending[m_pending_pos++];
    if (m_i >= m_s.size()) return -1;
    char32_t cp = unit_cp(m_s, m_i);
    if (cp == 0) return ascii_low(at(m_s, m_i++));
    m_i += 2;
    if (cp == 0x130) {  // i, combining dot above (CC 87)
      m_pending[0] = 0xCC;
      m_pending[1] = 0x87;
      m_pending_pos = 0;
      m_pending_len = 2;
      return 'i';
    }
    char32_t low = lower_cp(cp);
    if (low < 0x80) return static_cast<int>(low);
    m_pending[0] = static_cast<unsigned char>(0x80 | (low & 0x3F));
    m_pending_pos = 0;
    m_pending_len = 1;
    return static_cast<int>(0xC0 | (low >> 6));
  }

 private:
  std::string_view m_s;
  std::size_t m_i;
  unsigned char m_pending[2] = {0, 0};
  int m_pending_pos = 0;
  int m_pending_len = 0;
};

// Where a unit-wise walk of both texts may start: the first byte where they differ (mod ASCII
// case), one back when that splits a two-byte unit. The prefix before it is equal in both.
std::size_t unit_start(std::string_view a, std::size_t diff) {
  return (diff > 0 && is_foldable_lead(at(a, diff - 1))) ? diff - 1 : diff;
}

int64_t compare_folded(std::string_view a, std::string_view b, std::size_t start) {
  std::size_t i = start, j = start;
  while (i < a.size() && j < b.size()) {
    char32_t ca = unit_cp(a, i), cb = unit_cp(b, j);
    unsigned char fa = ascii_up(ca ? fold_cp(ca) : at(a, i));
    unsigned char fb = ascii_up(cb ? fold_cp(cb) : at(b, j));
    if (fa != fb) return static_cast<int64_t>(fa) - static_cast<int64_t>(fb);
    i += ca ? 2 : 1;
    j += cb ? 2 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int64_t compare_lowered(std::string_view a, std::string_view b, std::size_t start) {
  LowerCursor x(a, start), y(b, start);
  for (;;) {
    int p = x.next(), q = y.next();
    if (p != q) {
      if (p < 0) return -1;
      if (q < 0) return 1;
      return p - q;
    }
    if (p < 0) return 0;
  }
}

}  // namespace

int CHARCLASS(unsigned char c) {
  if (c >= '0' && c <= '9') return 1;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) return 2;
  return 0;
}

std::string FOLDACCENTS(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = unit_cp(text, i);
    if (cp != 0) {
      out.push_back(static_cast<char>(fold_cp(cp)));
      i += 2;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

int64_t zrn_compare_text(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t diff = 0;
  while (diff < n && ascii_up(at(a, diff)) == ascii_up(at(b, diff))) ++diff;
  if (diff < n) {
    int ca = CHARCLASS(at(a, diff)), cb = CHARCLASS(at(b, diff));
    if (ca != cb && (ca == 0 || cb == 0)) return ca - cb;
    // Two plain ASCII bytes that differ, not inside a two-byte unit: the folded walk would
    // stop at once with their upper-case difference.
    const unsigned char xa = at(a, diff), xb = at(b, diff);
    if (xa < 0x80 && xb < 0x80 && (diff == 0 || !is_foldable_lead(at(a, diff - 1))))
      return static_cast<int64_t>(ascii_up(xa)) - static_cast<int64_t>(ascii_up(xb));
  } else if (a.size() != b.size() && (diff == 0 || !is_foldable_lead(at(a, diff - 1)))) {
    return a.size() < b.size() ? -1 : 1;  // one is the other's prefix, up to ASCII case
  }
  const std::size_t start = unit_start(a, diff);
  int64_t r = compare_folded(a, b, start);
  return r != 0 ? r : compare_lowered(a, b, start);
}

// On ASCII text the order above is the order of byte weights: blanks and punctuation keep their
// code (below 128), digits and letters get 128 + their upper case, and a shorter text comes
// first. The key holds the weights of the leading ASCII bytes; a byte from 0x80 ends what it
// can tell, since accents fold and two-byte units compare as their base letters.
uint64_t TZRNStringList::sort_prefix(std::string_view text, int& reliable) const {
  uint64_t key = 0;
  int i = 0;
  for (; i < 8 && static_cast<std::size_t>(i) < text.size(); ++i) {
    const unsigned char c = at(text, static_cast<std::size_t>(i));
    if (c >= 0x80) break;
    key = key << 8 | (CHARCLASS(c) == 0 ? c : 128u + ascii_up(c));
  }
  reliable = i < 8 && static_cast<std::size_t>(i) < text.size() ? i : 8;
  return i == 0 ? 0 : key << (8 * (8 - i));  // a shift by 64 would be undefined
}

std::u16string DECODEUTF8TEXT(std::string_view bytes) { return utf8_to_utf16(bytes); }

TTextStreamCharSet DETECTCHARSET(TStream& stream) {
  const int64_t remaining = stream.size() - stream.position();
  if (remaining >= 2) {
    unsigned char mark[3];
    int64_t got = std::max<int64_t>(0, stream.read(mark, 2));
    if (got == 2) {
      if (mark[0] == 0xFF && mark[1] == 0xFE) return TTextStreamCharSet::csUnicode;
      if (mark[0] == 0xFE && mark[1] == 0xFF) return TTextStreamCharSet::csUnicodeSwapped;
    }
    stream.seek(-got, SeekOrigin::kCurrent);
    if (remaining >= 3) {
      got = std::max<int64_t>(0, stream.read(mark, 3));
      if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) return TTextStreamCharSet::csUtf8;
      stream.seek(-got, SeekOrigin::kCurrent);
    }
  }
  return TTextStreamCharSet::csAnsi;
}

TZRNStringList::TZRNStringList() { set_line_break("\r\n"); }

int64_t TZRNStringList::DOCOMPARETEXT(std::string_view a, std::string_view b) const {
  return zrn_compare_text(a, b);
}

void TZRNStringList::LOADFROMSTREAM(TStream& stream) {
  begin_update();
  try {
    m_charset = DETECTCHARSET(stream);
    std::string bytes = stream.read_rest();
    std::string text;
    switch (m_charset) {
      case TTextStreamCharSet::csUnicode:
      case TTextStreamCharSet::csUnicodeSwapped: {
        const bool swapped = m_charset == TTextStreamCharSet::csUnicodeSwapped;
        std::u16string units(bytes.size() / 2, u'\0');  // a final odd byte is dropped
        for (std::size_t k = 0; k < units.size(); ++k) {
          unsigned lo = static_cast<unsigned char>(bytes[2 * k]);
          unsigned hi = static_cast<unsigned char>(bytes[2 * k + 1]);
          units[k] = static_cast<char16_t>(swapped ? (lo << 8) | hi : (hi << 8) | lo);
        }
        text = utf16_to_utf8(units);
        break;
      }
      case TTextStreamCharSet::csUtf8:
        text = utf16_to_utf8(DECODEUTF8TEXT(bytes));
        break;
      case TTextStreamCharSet::csAnsi:
        text = std::move(bytes);
        break;
    }
    set_text(text);
  } catch (...) {
    end_update();
    throw;
  }
  end_update();
}

void TZRNStringList::SAVETOSTREAM(TStream& stream) {
  const std::string t = text();
  if (m_charset == TTextStreamCharSet::csAnsi) {
    stream.write_bytes(t);
    return;
  }
  const std::u16string units = utf8_to_utf16(t);
  std::string bytes;
  bytes.reserve(2 + units.size() * 2);
  bytes.push_back('\xFF');
  bytes.push_back('\xFE');
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  stream.write_bytes(bytes);
}

void TZRNStringList::LOADFROMFILE(const std::string& name) {
  // Regular files only, read up to the size they had when opened.
  TMemoryStream stream(read_whole_file_or_raise(OSPATH(name), name));
  LOADFROMSTREAM(stream);
}

void TZRNStringList::SAVETOFILE(const std::string& name) {
  // The whole text is made first and saved in one safe step: a failure keeps the old file.
  TMemoryStream stream;
  SAVETOSTREAM(stream);
  write_file_atomically(OSPATH(name), stream.bytes(), name);
}

void TZRNStringList::SORT() {
  if (m_sort_suppressed || sorted() || count() < 2) return;
  changing();
  SORTRANGE(0, count() - 1);
  changed();
}

// Partition as the list has always done (middle pivot followed through the exchanges), so equal
// items end where they always have. The smaller side is sorted by recursion and the larger one by
// the loop: the two sides are disjoint, so the order does not change the result, and the depth
// stays logarithmic whatever the data.
void TZRNStringList::SORTRANGE(int32_t l, int32_t r) {
  while (l < r) {
    int32_t i = l, j = r, p = l + (r - l) / 2;
    do {
      while (DOCOMPARETEXT(item(i).text, item(p).text) < 0) ++i;
      while (DOCOMPARETEXT(item(j).text, item(p).text) > 0) --j;
      if (i <= j) {
        if (i != j) exchange_items(i, j);
        if (p == i) {
          p = j;
        } else if (p == j) {
          p = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - l < r - i) {
      if (l < j) SORTRANGE(l, j);
      l = i;
    } else {
      if (i < r) SORTRANGE(i, r);
      r = j;
    }
  }
}

void TZRNStringList::REVERSEITEMS() {
  const bool was_sorted = sorted();
  if (was_sorted) set_sorted(false);
  const int32_t last = count() - 1;
  for (int32_t i = 0; i <= (last - 1) / 2; ++i) exchange(i, last - i);
  if (was_sorted) {
    m_sort_suppressed = true;
    try {
      set_sorted(true);
    } catch (...) {
      m_sort_suppressed = false;
      throw;
    }
    m_sort_suppressed = false;
  }
}

}  // namespace zrn
