// Key combinations and the push-to-talk machine, driven through the key hook with key records,
// a fake clock and fake held modifiers (no X server: the hook's decisions alone), and through
// TESTKEY in the shipped runtime, where the poll thread drops a tap that is not followed up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "tests/ext_speech/voice_calls.h"
#include "ext-speech/keys/hotkey_parse.h"
#include "ext-speech/keys/key_environment.h"
#include "ext-speech/keys/key_hook.h"
#include "ext-speech/keys/key_records.h"
#include "ext-speech/voice_entry.h"
#include "ext-speech/voice_state.h"
#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

std::mutex g_events_mutex;
std::vector<std::string> g_events;
int64_t g_now = 0;
uint32_t g_mods = 0;

void record_event(const char* text) {
  std::lock_guard<std::mutex> lock(g_events_mutex);
  g_events.push_back(text);
}
std::vector<std::string> take_events() {
  std::lock_guard<std::mutex> lock(g_events_mutex);
  return std::exchange(g_events, {});
}
int64_t fake_now() { return g_now; }
uint32_t fake_mods() { return g_mods; }

TTrigger parsed(const std::string& spec) {
  TTrigger t;
  std::string error;
  EXPECT_TRUE(PARSEHOTKEY(spec, t, error)) << spec;
  return t;
}

class PushToTalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The watcher must not reach a real desktop from here.
    ::unsetenv("DISPLAY");
    ::unsetenv("SONVEX_TESTWAV");
    ::setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    int32_t mp = 0, bs = 0;
    voice_init(record_event, &mp, &bs);
    SETKEYCLOCK(fake_now);
    SETKEYMODIFIERS(fake_mods);
  }
  // Ready to record, idle, no keys.
  void SetUp() override {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    s.MICOPEN = true;
    s.STATUSTEXT = "READY";
    s.RECORDING = false;
    s.RECANNOUNCED = false;
    s.STOPAT = 0;
    s.PTTSTATE = 0;
    s.TRIGGERKEYS[0] = TTrigger{};
    s.TRIGGERKEYS[1] = TTrigger{};
    s.HOTKEYVK = 0;
    s.HOTKEYMODS = 0;
    s.HOTKEYEVENT.clear();
    s.USERKEYAT = 0;
    s.USERKEY = 0;
    s.USERCLICKAT = 0;
    s.FIRSTTYPEDAT = 0;
    s.TESTWAVPATH.clear();
    s.CANCELREASON.clear();
    g_now = 0;
    g_mods = 0;
    take_events();
  }
  static VoiceState snapshot() {
    StateGuard lock(STATELOCK());
    return VS();
  }
};

// "+" joins modifiers to the last key; a name that is no key fails with its name.
TEST_F(PushToTalk, ParseCombinations) {
  struct Row {
    const char* spec;
    bool ok;
    int32_t vk;
    uint32_t mods;
    bool mod_only;
    const char* error;
  };
  const Row rows[] = {
      {"ctrl+alt+a", true, 65, 5, false, ""},
      {"A+B", true, 66, 0, false, ""},
      {"CTRL+", true, 17, 0, true, ""},
      {" rctrl ", true, 163, 0, true, ""},
      {"ctrl+shift", true, 16, 1, true, ""},
      {"win + shift + F5", true, 116, 10, false, ""},
      {"", true, 0, 0, false, ""},
      {"ctrl+nokey", false, 0, 0, false, "Unknown key: nokey"},
      {"+", false, 0, 0, false, "Unknown key: "},
      {"ctrl++", false, 0, 0, false, "Unknown key: "},
  };
  for (const Row& r : rows) {
    TTrigger t;
    t.held = true;
    std::string error;
    EXPECT_EQ(PARSEHOTKEY(r.spec, t, error), r.ok) << r.spec;
    EXPECT_EQ(error, r.error) << r.spec;
    if (!r.ok) continue;
    EXPECT_EQ(t.vk, r.vk) << r.spec;
    EXPECT_EQ(t.mods, r.mods) << r.spec;
    EXPECT_EQ(t.modOnly, r.mod_only) << r.spec;
    EXPECT_FALSE(t.held) << r.spec;
  }
}

// A combination that does not parse keeps the hotkey or trigger it was meant to replace; an
// empty one switches it off.
TEST_F(PushToTalk, UnparsedKeepsTheOldKey) {
  EXPECT_EQ(command({"VOICE", "HOTKEY", " myhot ", "ctrl+h"}), 0);
  EXPECT_EQ(command({"VOICE", "HOTKEY", "OTHER", "ctrl+nokey"}), 0);
  EXPECT_EQ(command({"VOICE", "TRIGGER", "TALK", "F8"}), 0);
  EXPECT_EQ(command({"VOICE", "TRIGGER", "TALK", "shift+bad"}), -1);
  {
    VoiceState s = snapshot();
    EXPECT_EQ(s.HOTKEYVK, 'H');
    EXPECT_EQ(s.HOTKEYMODS, 1u);
    EXPECT_EQ(s.HOTKEYEVENT, "MYHOT");
    EXPECT_EQ(s.TRIGGERKEYS[0].vk, 119);
    EXPECT_EQ(s.ERRORTEXT, "Unknown key: bad");
  }
  EXPECT_EQ(command({"VOICE", "TRIGGER", "CMD", "rctrl"}), 0);
  EXPECT_EQ(command({"VOICE", "HOTKEY", "MYHOT", ""}), 0);
  VoiceState s = snapshot();
  EXPECT_EQ(s.HOTKEYVK, 0);
  EXPECT_EQ(s.TRIGGERKEYS[1].vk, 163);
  EXPECT_TRUE(s.TRIGGERKEYS[1].modOnly);
  EXPECT_EQ(s.TRIGGERKEYS[0].vk, 119);
}

// One key event: at a tick, with modifiers held, as a user's key or the extension's own.
struct Step {
  int64_t at;
  int32_t vk;
  bool down;
  uint32_t mods = 0;
  uint64_t extra = 0;
  bool swallowed = false;
  uint32_t flags = 0;
};

struct Scenario {
  const char* label;
  const char* talk_trigger;
  bool test_mode;  // SONVEX_TESTWAV set: keys from programs count
  std::vector<Step> steps;
  std::vector<std::string> events;
  int32_t final_state;
  const char* cancel_reason;
  int64_t user_key_at;
};

constexpr int32_t kF8 = 119, kRCtrl = 163, kEsc = 27, kSpace = 32;

void run(const Scenario& sc) {
  {
    StateGuard lock(STATELOCK());
    VS().TRIGGERKEYS[0] = parsed(sc.talk_trigger);
    if (sc.test_mode) VS().TESTWAVPATH = "/nowhere.wav";
  }
  for (size_t i = 0; i < sc.steps.size(); ++i) {
    const Step& st = sc.steps[i];
    g_now = st.at;
    g_mods = st.mods;
    THookKey key;
    key.vk = st.vk;
    key.extra = st.extra;
    key.flags = st.flags;
    EXPECT_EQ(KEYHOOK(0, st.down ? kKeyDownMessage : kKeyUpMessage, key), st.swallowed)
        << sc.label << " step " << i;
  }
  VoiceState s;
  {
    StateGuard lock(STATELOCK());
    s = VS();
  }
  EXPECT_EQ(take_events(), sc.events) << sc.label;
  EXPECT_EQ(s.PTTSTATE, sc.final_state) << sc.label;
  EXPECT_EQ(s.CANCELREASON, sc.cancel_reason) << sc.label;
  EXPECT_EQ(s.USERKEYAT, sc.user_key_at) << sc.label;
}

// Held, tapped, locked; shortcuts over a lone-modifier trigger; Escape; keys of programs.
TEST_F(PushToTalk, MachineThroughTheHook) {
  const char* shortcut = "une autre touche pendant la touche de dictee (raccourci)";
  const Scenario scenarios[] = {
      {"hold.release_after_300ms_stops", "F8", false,
       {{0, kF8, true, 0, 0, true}, {300, kF8, false, 0, 0, true}},
       {"VOICEREC", "VOICEBUSY"}, 0, "", 0},
      {"tap.then_press_locks_next_press_stops", "F8", false,
       {{0, kF8, true, 0, 0, true}, {200, kF8, false, 0, 0, true}, {500, kF8, true, 0, 0, true},
        {650, kF8, false, 0, 0, true}, {900, kF8, true, 0, 0, true}},
       {"VOICEREC", "VOICELOCK", "VOICEBUSY"}, 0, "", 0},
      // A lone modifier starts quietly: the lock announces it.
      {"tap.modifier_locks_and_announces", "rctrl", false,
       {{0, kRCtrl, true, 1}, {100, kRCtrl, false}, {300, kRCtrl, true, 1}},
       {"VOICEREC", "VOICELOCK"}, 3, "", 0},
      {"shortcut.rctrl_c_before_announce", "rctrl", false,
       {{0, kRCtrl, true, 1}, {60, 'C', true, 1}, {90, 'C', false, 1}, {120, kRCtrl, false}},
       {}, 0, shortcut, 60},
      {"shortcut.other_modifier_is_no_shortcut", "rctrl", false,
       {{0, kRCtrl, true, 1}, {60, 160, true, 3}, {500, kRCtrl, false, 2}},
       {"VOICEBUSY"}, 0, "", 0},
      {"lone_modifier.not_with_another_held", "rctrl", false,
       {{0, kRCtrl, true, 3}, {400, kRCtrl, false, 2}}, {}, 0, "", 0},
      {"combination.needs_its_modifiers", "ctrl+space", false,
       {{0, kSpace, true, 0}, {10, kSpace, false, 0}, {20, kSpace, true, 1, 0, true},
        {400, kSpace, false, 1, 0, true}},
       {"VOICEREC", "VOICEBUSY"}, 0, "", 0},
      {"escape.cancels_while_dictating", "F8", false,
       {{0, kEsc, true}, {5, kEsc, false}, {10, kF8, true, 0, 0, true}, {100, kEsc, true, 0, 0, true},
        {120, kEsc, false}, {400, kF8, false, 0, 0, true}},
       {"VOICEREC", "VOICECANCEL"}, 0, "Echap", 0},
      {"user_key.stamped_own_key_not", "F8", false,
       {{0, kF8, true, 0, 0, true}, {100, 'A', true, 0, SYNTHTAG}, {150, kF8, false, 0, SYNTHTAG},
        {200, 'B', true}, {250, 160, true, 2}},
       {"VOICEREC"}, 1, "", 200},
      {"program_keys.pass_outside_test_mode", "F8", false,
       {{0, kF8, true, 0, 0, false, kKeyByProgram}, {400, kF8, false, 0, 0, false, kKeyByProgram}},
       {}, 0, "", 0},
      {"program_keys.count_in_test_mode", "F8", true,
       {{0, kF8, true, 0, 0, true, kKeyByProgram}, {400, kF8, false, 0, 0, true, kKeyByProgram}},
       {"VOICEREC", "VOICEBUSY"}, 0, "", 0},
  };
  for (const Scenario& sc : scenarios) {
    SetUp();
    run(sc);
  }
}

// Right-Ctrl + C once the poll thread has announced the quiet start: VOICECANCEL.
TEST_F(PushToTalk, ShortcutAfterAnnounceCancelsWithEvent) {
  {
    StateGuard lock(STATELOCK());
    VS().TRIGGERKEYS[0] = parsed("rctrl");
  }
  THookKey rctrl{kRCtrl};
  g_mods = 1;
  EXPECT_FALSE(KEYHOOK(0, kKeyDownMessage, rctrl));
  {
    StateGuard lock(STATELOCK());
    VS().RECANNOUNCED = true;
  }
  g_now = 200;
  EXPECT_FALSE(KEYHOOK(0, kKeyDownMessage, THookKey{'C'}));
  EXPECT_EQ(take_events(), std::vector<std::string>{"VOICECANCEL"});
  EXPECT_EQ(snapshot().STATUSTEXT, "READY");
}

// The hotkey wants its modifiers exactly; a held modifier trigger is swallowed only once live
// typing has begun (the typed characters must not become shortcuts).
TEST_F(PushToTalk, HotkeyAndHeldModifierTrigger) {
  {
    StateGuard lock(STATELOCK());
    VS().HOTKEYVK = 'H';
    VS().HOTKEYMODS = 5;
    VS().HOTKEYEVENT = "MYHOT";
    VS().TRIGGERKEYS[0] = parsed("rctrl");
  }
  g_mods = 5;
  EXPECT_TRUE(KEYHOOK(0, kKeyDownMessage, THookKey{'H'}));
  g_mods = 7;
  EXPECT_FALSE(KEYHOOK(0, kKeyDownMessage, THookKey{'H'}));
  EXPECT_FALSE(KEYHOOK(1, kKeyDownMessage, THookKey{'H'}));
  EXPECT_EQ(take_events(), std::vector<std::string>{"MYHOT"});

  g_mods = 1;
  EXPECT_FALSE(KEYHOOK(0, kKeyDownMessage, THookKey{kRCtrl}));
  {
    StateGuard lock(STATELOCK());
    VS().FIRSTTYPEDAT = 5;
  }
  EXPECT_TRUE(KEYHOOK(0, kKeyDownMessage, THookKey{kRCtrl}));  // its repeat
  EXPECT_FALSE(KEYHOOK(0, kKeyUpMessage, THookKey{kRCtrl}));
}

TEST_F(PushToTalk, ClicksOutsideOwnWindowsStamp) {
  g_now = 70;
  CLICKSTAMP(true);
  EXPECT_EQ(snapshot().USERCLICKAT, 0);
  CLICKSTAMP(false);
  EXPECT_EQ(snapshot().USERCLICKAT, 70);
}

}  // namespace
}  // namespace zrn::voice

namespace zrn::test {
namespace {

// TESTKEY in the shipped runtime: a tap the poll thread drops 400 ms on ("appui bref", with
// VOICECANCEL as the start was announced), then a double tap that locks until STOP.
TEST(PushToTalkRuntime, TestKeyTapAndLock) {
  const SpeechCase c("detail=1\ntext=locked words\n");
  write_file(c.path("quiet.wav"), wav16(16000, 1, std::vector<int16_t>(24000, 3000)));
  const ScriptRun r = c.run(
      c.load() +
          "WAIT 1\nVOICE TRIGGER,TALK,F8\n"
          "VOICE TESTKEY,TALK,DOWN\nVOICE TESTKEY,TALK,UP\nWAIT 1\n"
          "WAIT EVENT,1\n%A = @EVENT()\nWAIT EVENT,1\n%B = @EVENT()\n"
          "WRITELINE CONSOLE,%A %B @VOICE(STATUS)\n"
          "VOICE TESTKEY,TALK,DOWN\nVOICE TESTKEY,TALK,UP\nVOICE TESTKEY,TALK,DOWN\n"
          "VOICE TESTKEY,TALK,UP\nWAIT 1\nWRITELINE CONSOLE,@VOICE(STATUS)\n"
          "WAIT EVENT,1\n%A = @EVENT()\nWAIT EVENT,1\n%B = @EVENT()\n"
          "VOICE TESTKEY,TALK,DOWN\nWAIT EVENT,5\n%C = @EVENT()\nWAIT EVENT,20\n"
          "WRITELINE CONSOLE,%A %B %C @EVENT() @VOICE(TEXT)\n"
          "VOICE TESTKEY,TALK,NOSUCH\nWRITELINE CONSOLE,@OK()\n",
      {{"SONVEX_TESTWAV", c.path("quiet.wav")}});
  EXPECT_EQ(r.out,
            "VOICEREADY\r\nVOICEREC VOICECANCEL READY\r\nRECORDING\r\n"
            "VOICEREC VOICELOCK VOICEBUSY VOICEDONE locked words\r\n1\r\n")
      << r.err;
}

}  // namespace
}  // namespace zrn::test
