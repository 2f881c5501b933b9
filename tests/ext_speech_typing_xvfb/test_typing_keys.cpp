// Typing into a focused window on the X server: the keysyms and modifier states the window
// receives for typed text, line feeds, key combinations, the in-place correction and erasing with
// a modifier held; the keyboard map afterwards; and VOICE TYPE from a packed script.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "ext-speech/keys/key_records.h"
#include "ext-speech/keys/key_state.h"
#include "ext-speech/typing/live_typing.h"
#include "ext-speech/typing/repeat_keys.h"
#include "ext-speech/typing/type_text.h"
#include "ext-speech/voice_state.h"
#include "tests/ext_speech_typing_xvfb/key_log_window.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

using zrn::test::edited_text;
using zrn::test::KeyLogWindow;
using zrn::test::ReceivedKey;

constexpr unsigned kAnyModifier =
    ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

std::vector<unsigned long> pressed_keysyms(const std::vector<ReceivedKey>& keys) {
  std::vector<unsigned long> out;
  for (const ReceivedKey& k : keys) {
    if (k.press) out.push_back(k.keysym);
  }
  return out;
}

class TypingKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server (run under Xvfb)";
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().NODELIVER = false;
    VS().LIVELOGPATH.clear();
    VS().LIVETYPED.clear();
    VS().FIRSTTYPEDAT = VS().USERKEYAT = VS().USERCLICKAT = 0;
    ASSERT_TRUE(m_window.ok());
  }

  KeyLogWindow m_window;
};

// Every character arrives as its own keysym (Latin-1, else the Unicode keysym) with no modifier
// and its release on the same keycode; a surrogate pair is one character, a lone half U+FFFD;
// a line feed is Shift+Return. Afterwards the keyboard map is as it was.
TEST_F(TypingKeys, TextArrivesWithItsKeysymsAndNoModifiers) {
  const std::vector<KeySym> map_before = zrn::test::keyboard_map();
  const std::u16string text = u"a\u00e9\u20ac\U0001F600\xD800x\xDC00\nZ";
  EXPECT_TRUE(TYPETEXT(text, false));
  const std::vector<ReceivedKey> keys = m_window.keys();
  const std::vector<unsigned long> expected = {
      'a', 0xE9, 0x10020AC, 0x101F600, 0x100FFFD, 'x', 0x100FFFD, XK_Shift_L, XK_Return, 'Z'};
  EXPECT_EQ(pressed_keysyms(keys), expected);
  ASSERT_EQ(keys.size(), 2 * expected.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    const bool in_line_feed = i >= 14 && i < 18;
    if (!in_line_feed) {
      EXPECT_EQ(keys[i].state & kAnyModifier, 0u);
      EXPECT_EQ(keys[i].press, i % 2 == 0);
      if (i % 2 == 1) {
        EXPECT_EQ(keys[i].keycode, keys[i - 1].keycode);
      }
    }
  }
  // Shift down, Return down with Shift, Return up, Shift up.
  EXPECT_TRUE(keys[14].press && keys[14].keysym == XK_Shift_L);
  EXPECT_TRUE(keys[15].press && keys[15].keysym == XK_Return && (keys[15].state & ShiftMask));
  EXPECT_TRUE(!keys[16].press && keys[16].keysym == XK_Return);
  EXPECT_TRUE(!keys[17].press && keys[17].keysym == XK_Shift_L);
  EXPECT_EQ(zrn::test::keyboard_map(), map_before);
}

// A text longer than one batch, with more different characters than a batch lends keycodes for.
TEST_F(TypingKeys, LongTextOfManyCharacters) {
  const std::vector<KeySym> map_before = zrn::test::keyboard_map();
  std::u32string expected;
  std::u16string text;
  for (char16_t c = 0x0410; c < 0x0410 + 64; ++c) {
    text += c;
    expected += static_cast<char32_t>(c);
  }
  text += u"\u00e9t\u00e9";
  expected += U"\u00e9t\u00e9";
  EXPECT_TRUE(TYPETEXT(text, true));
  const std::vector<ReceivedKey> keys = m_window.keys();
  EXPECT_EQ(edited_text(keys), expected);
  for (const ReceivedKey& k : keys) EXPECT_EQ(k.state & kAnyModifier, 0u);
  EXPECT_EQ(zrn::test::keyboard_map(), map_before);
}

// KEY presses the keys in order and releases them in reverse order, each repetition.
TEST_F(TypingKeys, KeyCombinationsPressAndReleaseInOrder) {
  KEYCOMMAND("ctrl+shift+a", 2);
  KEYCOMMAND("F5", 0);
  std::vector<std::pair<bool, unsigned long>> got;
  for (const ReceivedKey& k : m_window.keys()) got.push_back({k.press, k.keysym});
  // The combination twice, then F5 alone.
  const std::vector<std::pair<bool, unsigned long>> expected = {
      {true, XK_Control_L}, {true, XK_Shift_L}, {true, XK_a},
      {false, XK_a},        {false, XK_Shift_L}, {false, XK_Control_L},
      {true, XK_Control_L}, {true, XK_Shift_L}, {true, XK_a},
      {false, XK_a},        {false, XK_Shift_L}, {false, XK_Control_L},
      {true, XK_F5},        {false, XK_F5}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(MODIFIERSTATE(), 0u);
}

// Live typing, then the end-of-dictation correction in place: Left 6, Delete 1, the letter,
// Right 5; the window ends with the final text.
TEST_F(TypingKeys, LiveTypingCorrectedInPlace) {
  LIVETYPE("bonjour");
  LIVETYPE("bonjour a tous");
  std::vector<ReceivedKey> keys = m_window.keys();
  EXPECT_EQ(edited_text(keys), U"bonjour a tous");
  m_window.clear();
  RETYPELIVE("bonjour \xC3\xA0 tous !", true, "");
  keys = m_window.keys();
  std::vector<unsigned long> expected(6, XK_Left);
  expected.push_back(XK_Delete);
  expected.push_back(0xE0);
  expected.insert(expected.end(), 5, XK_Right);
  expected.push_back(' ');
  expected.push_back('!');
  EXPECT_EQ(pressed_keysyms(keys), expected);
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    EXPECT_EQ(VS().BACKCOUNT, 1);
    EXPECT_EQ(VS().FIXEDPLACES, 1);
    EXPECT_FALSE(VS().TYPEINCOMPLETE);
  }
}

// A user click during live typing: nothing is erased, only the missing words are typed.
TEST_F(TypingKeys, UserClickLeavesTheTypedTextAlone) {
  LIVETYPE("un deux");
  m_window.clear();
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().USERCLICKAT = VS().FIRSTTYPEDAT;
  }
  RETYPELIVE("un deu trois", true, "");
  EXPECT_EQ(pressed_keysyms(m_window.keys()),
            (std::vector<unsigned long>{' ', 't', 'r', 'o', 'i', 's'}));
}

// Erasing first releases a modifier that is still down with a real key-up, so Backspace arrives
// alone; the released modifier is remembered for the live log.
TEST_F(TypingKeys, ErasingReleasesHeldModifiers) {
  TKeyInput ctrl_down;
  ctrl_down.vk = 162;
  ASSERT_EQ(SENDKEYS(1, &ctrl_down), 1);
  EXPECT_EQ(MODIFIERSTATE(), 1u);
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().MODSRELEASED = 0;
  }
  EXPECT_TRUE(BACKSPACES(2));
  std::vector<std::pair<bool, unsigned long>> got;
  for (const ReceivedKey& k : m_window.keys()) {
    got.push_back({k.press, k.keysym});
    if (k.keysym == XK_BackSpace) {
      EXPECT_EQ(k.state & kAnyModifier, 0u);
    }
  }
  const std::vector<std::pair<bool, unsigned long>> expected = {
      {true, XK_Control_L}, {false, XK_Control_L}, {true, XK_BackSpace},
      {false, XK_BackSpace}, {true, XK_BackSpace}, {false, XK_BackSpace}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(MODIFIERSTATE(), 0u);
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  EXPECT_EQ(VS().MODSRELEASED, 1u);
}

// From outside: a packed script types into the focused window through the extension.
TEST_F(TypingKeys, PackedScriptTypesIntoTheWindow) {
  zrn::test::RunOptions o;
  o.cwd = ZRN_TEST_BIN_DIR;  // EXTERNAL finds the signed extension there
  o.env = {{"DISPLAY", std::getenv("DISPLAY")}};
  const auto run = zrn::test::run_script(
      "EXTERNAL zrnspeech70\n"
      "VOICE TYPE,Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x82\xAC\n"
      "WRITELINE CONSOLE,@VOICE(TYPED)\n"
      "VOICE KEY,left,2\n"
      "VOICE KEY,backspace\n",
      o);
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "1\r\n");
  EXPECT_EQ(edited_text(m_window.keys()), U"Gr\u00fc\u00dfe aus K\u00f6l \u20ac");
}

}  // namespace
}  // namespace zrn::voice
