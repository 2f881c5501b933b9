#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/ascii.h"
#include "support/platform_int.h"

using namespace zrn;

namespace {

// Case and trimming touch ASCII only: bytes of 128 and above (UTF-8, raw data) keep their values.
TEST(Ascii, CaseAndTrimLeaveOtherBytesAlone) {
  const std::string mixed = "aZ\xC3\xA4\xC3\x84[`{@ 9";
  EXPECT_EQ(ascii_upper_copy(mixed), "AZ\xC3\xA4\xC3\x84[`{@ 9");
  EXPECT_EQ(ascii_lower_copy(mixed), "az\xC3\xA4\xC3\x84[`{@ 9");
  EXPECT_TRUE(ascii_iequal("Key\xC3\xA4", "kEY\xC3\xA4"));
  EXPECT_FALSE(ascii_iequal("\xC3\xA4", "\xC3\x84"));
  EXPECT_FALSE(ascii_iequal("[", "{"));
  EXPECT_FALSE(ascii_iequal("ab", "abc"));
  EXPECT_EQ(trim_view(std::string_view("\0\t x y\r\n ", 9)), "x y");
  EXPECT_EQ(trim_view(" \x01\x20"), "");
  EXPECT_EQ(trim_view("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(hex_digit('0'), 0);
  EXPECT_EQ(hex_digit('f'), 15);
  EXPECT_EQ(hex_digit('F'), 15);
  EXPECT_EQ(hex_digit('g'), -1);
  EXPECT_EQ(hex_digit('/'), -1);
}

struct IntCase {
  const char* label;
  const char* text;
  bool ok32;
  int32_t v32;
  bool ok64;
  int64_t v64;
};

// The platform conversion: decimal within the signed range, prefixed forms using every bit of
// the width, digits beyond the base refused.
TEST(Ascii, PlatformIntegerLimitsByWidth) {
  const IntCase cases[] = {
      {"dec.plain", " \t-12", true, -12, true, -12},
      {"dec.max32", "2147483647", true, INT32_MAX, true, INT32_MAX},
      {"dec.over32", "2147483648", false, 0, true, 2147483648LL},
      {"dec.min32", "-2147483648", true, INT32_MIN, true, -2147483648LL},
      {"dec.max64", "9223372036854775807", false, 0, true, INT64_MAX},
      {"dec.over64", "9223372036854775808", false, 0, false, 0},
      {"dec.min64", "-9223372036854775808", false, 0, true, INT64_MIN},
      {"hex.all32", "$FFFFFFFF", true, -1, true, 0xFFFFFFFFLL},
      {"hex.over32", "0x100000000", false, 0, true, 0x100000000LL},
      {"hex.all64", "xFFFFFFFFFFFFFFFF", false, 0, true, -1},
      {"hex.over64", "$10000000000000000", false, 0, false, 0},
      {"hex.negative", "-$1", true, -1, true, -1},
      {"oct", "&17", true, 15, true, 15},
      {"bin", "%101", true, 5, true, 5},
      {"bin.bad_digit", "%102", false, 0, false, 0},
      {"dec.hex_letter", "1a", false, 0, false, 0},
      {"prefix.alone", "$", false, 0, false, 0},
      {"empty", "", false, 0, false, 0},
      {"trailing.blank", "1 ", false, 0, false, 0},
  };
  for (const IntCase& c : cases) {
    int32_t v32 = 0;
    int64_t v64 = 0;
    EXPECT_EQ(platform_int32(c.text, v32), c.ok32) << c.label;
    EXPECT_EQ(platform_int64(c.text, v64), c.ok64) << c.label;
    if (c.ok32) {
      EXPECT_EQ(v32, c.v32) << c.label;
    }
    if (c.ok64) {
      EXPECT_EQ(v64, c.v64) << c.label;
    }
  }
}

}  // namespace
