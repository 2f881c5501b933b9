/*
 * Searches by one of two routes, chosen once in the constructor. When text and pattern are both
 * ASCII, upper-cased copies are searched and their positions hold for the original; otherwise both
 * become arrays of character keys, with byte offsets kept for the text. find only reads this
 * prepared state, so one object can serve repeated calls with a rising start.
 */
#include "commands/strings/fold_search.h"

#include <algorithm>

#include "support/ascii.h"
#include "support/case_map.h"
#include "support/utf8.h"

namespace zrn {

namespace {

// One past the last Unicode code point, so the key of a malformed byte, such as 0x1100FF for FF,
// cannot equal that of a real character.
constexpr uint32_t kMalformedBase = 0x110000;

void keys_of(std::string_view s, std::vector<uint32_t>& keys, std::vector<size_t>* offsets) {
  keys.reserve(s.size());
  if (offsets) offsets->reserve(s.size() + 1);
  for (size_t i = 0; i < s.size();) {
    const int len = U8SEQLEN(s, i);
    const unsigned char b = static_cast<unsigned char>(s[i]);
    uint32_t key;
    if (b < 0x80) {
      key = static_cast<unsigned char>(ascii_upper(static_cast<char>(b)));
    } else if (len == 1) {
      key = kMalformedBase + b;
    } else {
      key = fold_key(u8_decode(s, i, len));
    }
    keys.push_back(key);
    if (offsets) offsets->push_back(i);
    i += static_cast<size_t>(len);
  }
  if (offsets) offsets->push_back(s.size());
}

}  // namespace

uint32_t fold_key(char32_t cp) {
  // Lower first, then upper: capital sharp s and its small letter, and title-case digraphs,
  // meet in one key; upper-casing alone would keep them apart.
  return static_cast<uint32_t>(simple_upper(simple_lower(cp)));
}

FoldedSearch::FoldedSearch(std::string_view text, std::string_view pattern)
    : m_text(text), m_pattern(pattern) {
  m_ascii = U8ISASCII(text) && U8ISASCII(pattern);
  if (m_ascii) {
    m_text_ascii = ascii_upper_copy(text);
    m_pattern_ascii = ascii_upper_copy(pattern);
  } else {
    keys_of(text, m_text_keys, &m_text_offsets);
    keys_of(pattern, m_pattern_keys, nullptr);
  }
}

bool FoldedSearch::find(size_t from, size_t& begin, size_t& end) const {
  if (m_pattern.empty() || from > m_text.size()) return false;
  if (m_ascii) {
    const size_t at = m_text_ascii.find(m_pattern_ascii, from);
    if (at == std::string::npos) return false;
    begin = at;
    end = at + m_pattern_ascii.size();
    return true;
  }
  // A start inside a character moves to the next one: for "aéb" the offsets are 0, 1, 3 and 4, and
  // from = 2 gives index 2. The final offset is left out because it has no key.
  const size_t first = static_cast<size_t>(
      std::lower_bound(m_text_offsets.begin(), m_text_offsets.end() - 1, from) -
      m_text_offsets.begin());
  const auto it = std::search(m_text_keys.begin() + static_cast<std::ptrdiff_t>(first),
                              m_text_keys.end(), m_pattern_keys.begin(), m_pattern_keys.end());
  if (it == m_text_keys.end()) return false;
  const size_t k = static_cast<size_t>(it - m_text_keys.begin());
  begin = m_text_offsets[k];
  // The extra offset for the text's size keeps this index valid when the match reaches the end.
  end = m_text_offsets[k + m_pattern_keys.size()];
  return true;
}

}  // namespace zrn
