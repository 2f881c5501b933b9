#include <gtest/gtest.h>

#include <string>

#include "support/names.h"
#include "support/numbers.h"

using namespace zrn;

namespace {

// Colour words are found by their first four letters in the packed names; numbers are r|g|b
// parts or hexadecimal RRGGBB ("$" keeps the BBGGRR layout).
TEST(Names, Colors) {
  struct {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"RED", 255},
      {"clRed", 255},
      {"CLRED", 255},
      {"Reddish", -1},
      {"GREEN", 0x008000},
      {"Greenish", 0x008000},
      {"255|0|0", 255},
      {"0|128|0", 0x008000},
      {"0|0|255", 0xFF0000},
      {"10|20", 10},
      {"0|0|x", 0},
      {"|5|", 0x000500},
      {"300|0|0", 44},
      {"$10|0|0", 16},
      {"\t7|0|0", 7},
      {"#FF8000", 0x0080FF},
      {"$0080FF", 0x0080FF},
      {"FF8000", 0x0080FF},
      {"#FFFFFFFF", -1},
      {"BACK", static_cast<int32_t>(0x8000000F)},
      {"SYSTEM", static_cast<int32_t>(0x8000000F)},
      {"FORE", static_cast<int32_t>(0x80000008)},
      {"Grey", -1},
      {"", -1},
      {"#", -1},
      {"clZZZ", -1},
      {"teal", 0x808000},
      // Regression: words found in the tail of the last slot pointed past the table.
      {"TEM", -1},
      {"EM", -1},
      {"M", 0x800080},  // first M is in MAGE
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(STCOLOR(c.text), c.value);
  }
  EXPECT_THROW(STCOLOR("x|0|0"), EConvertError);
  EXPECT_THROW(STCOLOR("0|y|0"), EConvertError);
  try {
    STCOLOR("x|0|0");
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "\"x\" is an invalid integer");
  }
}

// Cursor names by 6-character slots; only the first six characters count.
TEST(Names, Cursors) {
  struct {
    const char* name;
    int32_t value;
  } const cases[] = {
      {"", 0},         {"NONE", -1},     {"ARROW", -2},   {"SIZE", -22},   {"NESW", -6},
      {"WE", -9},      {"UP", -10},      {"HAND", -21},   {"CUSTOM", -22}, {"MULTIDRAG", -16},
      {"SQLWAIT", 0},  {"APPSTART", 0},  {"arrow", 0},    {"NO", -18},     {"HELP", -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CURSORSTYLE(c.name), c.value);
  }
}

// Shortcut parts split at "+"; keys replace each other, modifiers accumulate.
TEST(Names, Shortcuts) {
  struct {
    const char* text;
    uint16_t value;
  } const cases[] = {
      {"Ctrl+S", 0x4053},      {"ctrl+s", 0x4053},       {"Ctrl+Shift+F5", 0x6074},
      {"Alt+F12", 0x807B},     {"F1+F2", 113},           {"Shift", 0x2000},
      {"", 0},                 {"F10", 121},             {"F9", 120},
      {"PG", 33},              {"Ctrl+Up", 0x4026},      {"Ctrl++", 0x4000},
      {"BACKSPACE", 0},        {"Return", 0},            {"Ctrl+Alt+Del", 0xC02E},
      {"Enter", 13},           {"Print", 44},            {"Tab", 9},
      {"Space", 32},           {"1", 0x31},              {"+", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SHORTCUTFROMTEXT(c.text), c.value);
  }
}

}  // namespace
