#include <gtest/gtest.h>

#include <string>

#include "support/utf8.h"

using namespace zrn;

namespace {

struct CountCase {
  const char* label;
  std::string text;
  int64_t length;
  bool valid;
};

// Characters are what the sequence rule delimits; a malformed byte is one character of its own,
// while overlong and surrogate forms that pass the rule still count as one valid character.
TEST(Utf8, LengthAndValidity) {
  const CountCase cases[] = {
      {"ascii.empty", "", 0, true},
      {"ascii.plain", "abc", 3, true},
      {"two.e_acute", "\xC3\xA9", 1, true},
      {"two.lone_lead", "\xC3\x41", 2, false},
      {"two.cut_at_end", "a\xC3", 2, false},
      {"four.emoji", "\xF0\x9F\x98\x80", 1, true},
      {"three.surrogate", "\xED\xA0\x80", 1, true},
      {"three.overlong", "\xE0\x80\x80", 1, true},
      {"two.overlong_c0", "\xC0\x80", 2, false},
      {"lead.above_f4", "\xF5\x80\x80\x80", 4, false},
      {"cont.alone", "\x80x", 2, false},
      {"mixed.long", "12345678\xC3\xA9" "12345678", 17, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(U8LENGTH(c.text), c.length);
    EXPECT_EQ(U8ISVALID(c.text), c.valid);
  }
  EXPECT_TRUE(U8ISASCII("0123456789abcdef"));
  EXPECT_FALSE(U8ISASCII("0123456789abcde\xC3\xA9"));  // high byte after the 8-byte blocks
  EXPECT_FALSE(U8ISASCII("\xC3\xA9" "0123456789abcde"));
}

// Byte and character positions convert both ways, clipping to length + 1 past the end.
TEST(Utf8, Positions) {
  const std::string aeb = "a\xC3\xA9" "b";
  EXPECT_EQ(U8BYTEINDEX(aeb, 3), 4);
  EXPECT_EQ(U8BYTEINDEX(aeb, 9), 5);
  EXPECT_EQ(U8BYTEINDEX(aeb, 0), 1);
  EXPECT_EQ(U8BYTEINDEX(aeb, -5), 1);
  EXPECT_EQ(U8BYTEINDEX("abc", 3), 3);
  EXPECT_EQ(U8BYTEINDEX("abc", 4), 4);
  EXPECT_EQ(U8BYTEINDEX(aeb, INT64_MAX), 5);
  const std::string ea = "\xC3\xA9" "a";
  EXPECT_EQ(U8CHARINDEX(ea, 2), 2);
  EXPECT_EQ(U8CHARINDEX(ea, 3), 2);
  EXPECT_EQ(U8CHARINDEX(ea, 9), 3);
  EXPECT_EQ(U8CHARINDEX(ea, 1), 1);
  EXPECT_EQ(U8CHARINDEX("abc", 9), 9);
}

// Substrings by character; the count is clipped, first below 1 counts as 1.
TEST(Utf8, Copy) {
  const std::string aeb = "a\xC3\xA9" "b";
  EXPECT_EQ(U8COPY(aeb, 2, 1), "\xC3\xA9");
  EXPECT_EQ(U8COPY(aeb, 4, 1), "");
  EXPECT_EQ(U8COPY(aeb, 2, 0), "");
  EXPECT_EQ(U8COPY(aeb, 0, 2), "a\xC3\xA9");
  EXPECT_EQ(U8COPY(aeb, 2, INT64_MAX), "\xC3\xA9" "b");
  EXPECT_EQ(U8COPY(aeb, 2, 2147483646), "\xC3\xA9" "b");
  EXPECT_EQ(U8COPY(aeb, INT64_MAX, INT64_MAX), "");
  EXPECT_EQ(U8COPY("hello", 2, 3), "ell");
  EXPECT_EQ(U8COPY("hello", 4, 100), "lo");
  EXPECT_EQ(U8COPY("hello", 6, 1), "");
  EXPECT_EQ(U8COPY("hello", -3, INT64_MAX), "hello");
}

// Character codes go through the Windows-1252 table for 128..159 both ways.
TEST(Utf8, AscAndChr) {
  EXPECT_EQ(U8ASC("\xE2\x82\xAC"), 128);  // euro sign
  EXPECT_EQ(U8ASC("\xC3\xA9"), 233);
  EXPECT_EQ(U8ASC("\xC4\x80"), 256);
  EXPECT_EQ(U8ASC("\x80"), 128);
  EXPECT_EQ(U8ASC(""), 0);
  EXPECT_EQ(U8ASC("\xC5\xB8"), 159);  // Y with diaeresis is byte 159 of the code page
  EXPECT_EQ(U8ASC("\xF0\x9F\x98\x80"), 0x1F600);

  struct {
    const char* label;
    int64_t v;
    std::string bytes;
  } const chr[] = {
      {"cp.euro", 128, "\xE2\x82\xAC"},
      {"cp.undefined", 129, "\xC2\x81"},
      {"neg.minus_one", -1, "\xC3\xBF"},
      {"neg.large", -256 * 1000 + 65, "A"},
      {"surrogate", 0xD800, "\xEF\xBF\xBD"},
      {"above.low_ascii", 0x110041, "A"},
      {"above.low_high", 0x1100E9, "\xC3\xA9"},
      {"max", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {"int64.min", INT64_MIN, std::string(1, '\0')},
      {"int64.max", INT64_MAX, "\xC3\xBF"},
      {"bmp.top", 0xFFFF, "\xEF\xBF\xBF"},
  };
  for (const auto& c : chr) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(U8CHR(c.v), c.bytes);
  }
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(U8ASC(U8CHR(b)), b);
  }
}

// Code-page conversion fails as a whole for a character the code page lacks.
TEST(Utf8, CodePage) {
  bool ok = false;
  EXPECT_EQ(U8TOCP1252("\xE2\x82\xAC", ok), "\x80");
  EXPECT_TRUE(ok);
  EXPECT_EQ(U8TOCP1252("x\xC4\x80y", ok), "x\xC4\x80y");
  EXPECT_FALSE(ok);
  EXPECT_EQ(U8TOCP1252("a\xC3" "b", ok), "a\xC3" "b");
  EXPECT_TRUE(ok);
  EXPECT_EQ(U8TOCP1252("\xC2\x85\xC3\xA9", ok), "\x85\xE9");
  EXPECT_TRUE(ok);
  EXPECT_EQ(CP1252TOU8("\x9F"), "\xC5\xB8");
  EXPECT_EQ(CP1252TOU8("a\x81\xE9"), "a\xC2\x81\xC3\xA9");
  for (int b = 128; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(U8TOCP1252(CP1252TOU8(one), ok), one) << b;
  }
}

// UTF-16 conversion pairs surrogates and replaces what cannot be paired or decoded.
TEST(Utf8, Utf16) {
  EXPECT_EQ(utf8_to_utf16("a\xC3\xA9\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}), "a\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16_to_utf8(std::u16string{0xD83D, u'x', 0xDE00}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(utf8_to_utf16("\xC3x\xED\xA0\x80"), (std::u16string{0xFFFD, u'x', 0xFFFD}));
  EXPECT_EQ(utf8_sanitize("ok\xC3\xA9\xFF" "z"), "ok\xC3\xA9\xEF\xBF\xBDz");
}

}  // namespace
