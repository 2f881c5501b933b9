/*
 * Maps ASCII letters by arithmetic and looks up other code points by binary search in two included
 * tables.
 */
#include "support/case_map.h"

#include <algorithm>
#include <iterator>

namespace zrn {
namespace {

struct CaseMapping {
  char32_t from, to;
};

#include "simple_case_table.inc"

// The table must be sorted by ascending `from`, or the search misses entries. A code point without
// an entry comes back unchanged.
template <size_t N>
char32_t look_up(const CaseMapping (&table)[N], char32_t cp) {
  const auto* it = std::lower_bound(std::begin(table), std::end(table), cp,
                                    [](const CaseMapping& m, char32_t c) { return m.from < c; });
  return it != std::end(table) && it->from == cp ? it->to : cp;
}

}  // namespace

char32_t simple_upper(char32_t cp) {
  // 'a' (97) becomes 97 - 32 = 65, 'A', without a table search.
  if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
  return look_up(kToUpper, cp);
}

char32_t simple_lower(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  return look_up(kToLower, cp);
}

}  // namespace zrn
