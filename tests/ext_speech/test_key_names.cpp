// Key names and combinations as scripts write them, and the virtual-key to keysym tables.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "ext-speech/keys/key_codes.h"
#include "ext-speech/keys/key_names.h"

namespace zrn::voice {
namespace {

TEST(KeyNames, Codes) {
  struct Case {
    const char* name;
    int32_t vk;
  };
  // Case and surrounding blanks do not matter. Function keys are 111 + n, so F1 is 112 and F24 is
  // 135; F25 is past the range and gives 0, as an unknown or empty name does. A lone F is the
  // letter.
  const Case cases[] = {
      {"ctrl", 17},  {" Control ", 17}, {"RCTRL", 163}, {"altgr", 165}, {"CMD", 91},
      {"option", 18}, {"ROPTION", 165}, {"caps", 20},   {"PgDn", 34},   {"plus", 187},
      {"F1", 112},   {"F12", 123},      {"F24", 135},   {"F25", 0},     {"F1X", 0},
      {"F123", 123}, {"F0", 0},         {"F", 'F'},     {"a", 'A'},     {"7", '7'},
      {"FX", 0},     {"", 0},           {"+", 0},       {"é", 0},       {"SPACEBAR", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KEYNAMECODE(c.name), c.vk) << c.name;
}

TEST(KeyNames, ModifiersAndSides) {
  // Left and right codes of a modifier share one bit; a key that is no modifier gives 0.
  EXPECT_EQ(MODIFIERBIT(162), kModCtrl);
  EXPECT_EQ(MODIFIERBIT(161), kModShift);
  EXPECT_EQ(MODIFIERBIT(165), kModAlt);
  EXPECT_EQ(MODIFIERBIT(92), kModWin);
  EXPECT_EQ(MODIFIERBIT(65), 0u);
  EXPECT_TRUE(ISMODIFIERKEY(17));
  EXPECT_FALSE(ISMODIFIERKEY(20));
  // The order of arguments matters: a general code first (17, or 91 for either Win key) accepts a
  // sided one, but a sided code does not accept the general one.
  EXPECT_TRUE(SAMEKEY(17, 163));
  EXPECT_TRUE(SAMEKEY(91, 92));
  EXPECT_FALSE(SAMEKEY(163, 17));
  EXPECT_FALSE(SAMEKEY(92, 91));
  EXPECT_FALSE(SAMEKEY(16, 162));
}

TEST(KeyCodes, FirstValueWins) {
  EXPECT_EQ(VKTOKEYSYM(13), static_cast<uint32_t>(XK_Return));
  EXPECT_EQ(VKTOKEYSYM(16), static_cast<uint32_t>(XK_Shift_L));
  // Letters give the lowercase keysym, while both cases map back to 'Q' below.
  EXPECT_EQ(VKTOKEYSYM('Q'), static_cast<uint32_t>(XK_q));
  EXPECT_EQ(VKTOKEYSYM(0), 0u);
  // A code past 255 gives 0, like one without a keysym.
  EXPECT_EQ(VKTOKEYSYM(300), 0u);
  // Observed keys report the side they are on; the keypad Enter is Enter.
  EXPECT_EQ(KEYSYMTOVK(XK_Shift_L), 160);
  EXPECT_EQ(KEYSYMTOVK(XK_Control_L), 162);
  EXPECT_EQ(KEYSYMTOVK(XK_Alt_L), 164);
  EXPECT_EQ(KEYSYMTOVK(XK_ISO_Level3_Shift), 165);
  EXPECT_EQ(KEYSYMTOVK(XK_KP_Enter), 13);
  EXPECT_EQ(KEYSYMTOVK(XK_Q), 'Q');
  EXPECT_EQ(KEYSYMTOVK(XK_q), 'Q');
  EXPECT_EQ(KEYSYMTOVK(XK_F12), 123);
  EXPECT_EQ(KEYSYMTOVK(XK_eacute), 0);
  // The first alternate is a keysym that KEYSYMTOVK maps back to the same code.
  EXPECT_EQ(VKALTKEYSYMS(165)[0], static_cast<uint32_t>(XK_ISO_Level3_Shift));
  EXPECT_EQ(VKALTKEYSYMS(13)[0], static_cast<uint32_t>(XK_KP_Enter));
}

}  // namespace
}  // namespace zrn::voice
