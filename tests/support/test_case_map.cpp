// The runtime's case mapping is the toolkit's, code point for code point, over the whole range
// (the table is generated from the toolkit at build time; this catches a stale or cut table).
#include <gtest/gtest.h>

#include <QChar>

#include "support/case_map.h"

namespace zrn {
namespace {

TEST(CaseMap, SameAsToolkitForEveryCodePoint) {
  int differences = 0;
  for (char32_t cp = 0; cp <= 0x110000; ++cp) {
    if (simple_upper(cp) != QChar::toUpper(cp) || simple_lower(cp) != QChar::toLower(cp)) {
      if (++differences <= 5) ADD_FAILURE() << "code point " << static_cast<uint32_t>(cp);
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace zrn
