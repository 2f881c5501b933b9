// A whole dictation as a user has it: a packed script loads the speech extension and the stub
// engine, turns its dialog into the pill, and types the stable live text into the focused window
// (one of the test's own) while the talk trigger is held, then corrects it to the final text.
// Real keys drive it through the X server; under Xvfb they all come from the test device, so the
// extension counts them as the user's only with SONVEX_TESTWAV set.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"
#include "tests/ext_speech_typing_xvfb/key_log_window.h"
#include "tests/ext_speech_xvfb/x_connection.h"
#include "tests/ext_speech_xvfb/xdotool.h"

namespace zrn::test {
namespace {

using namespace std::chrono_literals;

// The passes agree two by two on a growing sentence; the final recognition hears it whole, with
// the accent the passes missed. The comma travels through the script's parameters as it is.
const char* const kEngine =
    "text=bonjour, \xC3\xA0 tous et merci.\n"
    "live_text=bonjour, a\nlive_text=bonjour, a tous\nlive_text=bonjour, a tous et\n"
    "live_text=bonjour, a tous et merci\n";
const char* const kStable = "bonjour, a tous et";
const char32_t* const kFinal = U"bonjour, \u00e0 tous et merci.";

// Watches the display while the script runs: whether the pill appeared and whether the focus
// ever left the window that had it at the start.
class FocusWatch {
 public:
  FocusWatch() {
    m_d = open_test_display();
    if (m_d == nullptr) return;
    int revert = 0;
    XGetInputFocus(m_d, &m_user, &revert);
    // The window stands for another program's: it names its process, as toolkits do.
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(m_d, m_user, XInternAtom(m_d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(m_d, False);
    m_thread = std::thread([this] {
      while (!m_stop) {
        Window now = 0;
        int r = 0;
        XGetInputFocus(m_d, &now, &r);
        if (now != m_user) m_lost = true;
        if (!m_pill_seen) m_pill_seen = pill_viewable();
        std::this_thread::sleep_for(20ms);
      }
    });
  }
  ~FocusWatch() {
    stop();
    if (m_d != nullptr) XCloseDisplay(m_d);
  }
  void stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  bool focus_lost() const { return m_lost; }
  bool pill_seen() const { return m_pill_seen; }

 private:
  bool pill_viewable() {
    Window root_back = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool seen = false;
    if (XQueryTree(m_d, DefaultRootWindow(m_d), &root_back, &parent, &children, &count) == 0)
      return false;
    for (unsigned int i = 0; i < count && !seen; ++i) {
      XTextProperty name{};
      if (XGetWMName(m_d, children[i], &name) != 0 && name.value != nullptr) {
        XWindowAttributes a{};
        seen = std::string(reinterpret_cast<char*>(name.value)) == "Dictation" &&
               XGetWindowAttributes(m_d, children[i], &a) != 0 && a.map_state == IsViewable;
        XFree(name.value);
      }
    }
    if (children != nullptr) XFree(children);
    return seen;
  }

  Display* m_d = nullptr;
  Window m_user = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_lost{false};
  std::atomic<bool> m_pill_seen{false};
};

struct Dictation {
  ScriptRun run;
  std::vector<ReceivedKey> keys;
  std::string live_log;
  bool focus_lost = false;
  bool pill_seen = false;
};

class DictationFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script's windows come and go while the pill is looked for.
    XSetErrorHandler(zrn::test::tolerate_vanished_windows);
    if (display() == nullptr || ::access("/usr/bin/xdotool", X_OK) != 0)
      GTEST_SKIP() << "needs the Xvfb fixture and xdotool (tools/deps/ui-tests.txt)";
    ASSERT_TRUE(m_window.ok());
  }

  // Loads, makes the pill, and types live on every VOICEPARTIAL; on VOICEDONE corrects to the
  // final text, on VOICECANCEL takes the live text back. The test starts the recording with the xdotool keys `start` (holding the trigger,
  // by default), waits until the stable text is whole, does `during` and ends it with `end`.
  Dictation dictate(const std::function<void()>& during, const std::string& trigger = "F8",
                    const std::vector<std::string>& start = {"keydown", "F8"},
                    const std::vector<std::string>& end = {"keyup", "F8"}) {
    const SpeechCase c(kEngine);
    std::vector<int16_t> loud(16000 * 20);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = i % 2 ? 12000 : -12000;
    c.microphone(loud);
    write_file(c.path("speech.wav"), wav16(16000, 1, std::vector<int16_t>(24000, 3000)));
    const std::string state = "INIFILE OPEN," + c.path("state.ini") + "\n";
    const std::string body =
        c.load() +
        "DIALOG CREATE,Dictation,200,200,300,200\n"
        "DIALOG ADD,TEXT,T1,10,10,100,20,Listening\n"
        "VOICE PILL,Dictation,100,20,200,40\n"
        "DIALOG SHOW\n"
        "VOICE LIVELOG," + c.path("live.log") + "\n"
        "VOICE STREAM,300,2\n"
        "VOICE TRIGGER,TALK," + trigger + "\n"
        "WAIT 1\n" + state + "INIFILE WRITE,S,step,ready\n"
        ":NEXT\n"
        "WAIT EVENT,20\n"
        "%E = @EVENT()\n"
        "IF @equal(%E,VOICEPARTIAL)\n"
        "VOICE TYPE,@VOICE(STABLE),LIVE\n" + state + "INIFILE WRITE,S,stable,@VOICE(STABLE)\n"
        "GOTO NEXT\n"
        "END\n"
        "WRITELINE CONSOLE,%E\n"
        "IF @equal(%E,VOICEDONE)\n"
        "VOICE RETYPE,@VOICE(TEXT),1\n"
        "WRITELINE CONSOLE,@VOICE(TEXT)|@VOICE(BACK)|@VOICE(CASEFIX)|@VOICE(TYPED)\n"
        "GOTO FINISH\n"
        "END\n"
        "IF @equal(%E,VOICECANCEL)\n"
        "VOICE RETYPE,,1\n"
        "WRITELINE CONSOLE,@VOICE(BACK)|@VOICE(TYPED)\n"
        "GOTO FINISH\n"
        "END\n"
        "GOTO NEXT\n"
        ":FINISH\n";
    Dictation d;
    FocusWatch watch;
    auto done = std::async(std::launch::async, [&] {
      return c.run(body, {{"DISPLAY", display()},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"SONVEX_TESTWAV", c.path("speech.wav")}});
    });
    if (wait_for(c, "step=ready")) {
      xdotool(start);
      wait_for(c, std::string("stable=") + kStable + "\n");
      during();
      xdotool(end);
    }
    d.run = done.get();
    watch.stop();
    d.focus_lost = watch.focus_lost();
    d.pill_seen = watch.pill_seen();
    d.keys = m_window.keys();
    d.live_log = slurp_file(c.path("live.log"));
    return d;
  }

  static bool wait_for(const SpeechCase& c, const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      if (slurp_file(c.path("state.ini")).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the script never wrote " << text << ":\n" << slurp_file(c.path("state.ini"));
    return false;
  }

  KeyLogWindow m_window;
};

// The presses that change the text, the trigger left out.
std::vector<unsigned long> pressed(const std::vector<ReceivedKey>& keys, size_t from = 0) {
  std::vector<unsigned long> out;
  for (size_t i = from; i < keys.size(); ++i) {
    if (keys[i].press && keys[i].keysym != XK_F8) out.push_back(keys[i].keysym);
  }
  return out;
}

// The end of the dictation: Left to the accent, Delete, the letter, Right back, the rest.
std::vector<unsigned long> correction_keys() {
  std::vector<unsigned long> keys(9, XK_Left);
  keys.push_back(XK_Delete);
  keys.push_back(0xE0);
  keys.insert(keys.end(), 8, XK_Right);
  for (char ch : std::string(" merci.")) keys.push_back(static_cast<unsigned long>(ch));
  return keys;
}

std::string describe(const std::vector<ReceivedKey>& keys) {
  std::string out;
  for (const ReceivedKey& k : keys) {
    out += (k.press ? "+" : "-") + std::to_string(k.keycode) + ":" + std::to_string(k.keysym) + " ";
  }
  return out;
}

size_t first_press_of(const std::vector<ReceivedKey>& keys, unsigned long keysym) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].press && keys[i].keysym == keysym) return i;
  }
  return keys.size();
}

// Held F8: the stable words arrive live; released: the final text, the accent put in place
// (Left to it, Delete, the letter, Right back) and the rest typed. A click on the pill meanwhile
// is no user input in the application; the pill never took the focus, and the live log tells
// the correction.
TEST_F(DictationFlow, LiveTextThenCorrectionInPlace) {
  const Dictation d = dictate([] { xdotool({"mousemove", "200", "40", "click", "1"}); });
  EXPECT_EQ(d.run.exit_code, 0) << d.run.err;
  EXPECT_EQ(d.run.out,
            "VOICEREADY\r\nVOICEREC\r\nVOICEBUSY\r\nVOICEDONE\r\n"
            "bonjour, \xC3\xA0 tous et merci.|1|1|1\r\n");
  EXPECT_EQ(edited_text(d.keys), kFinal) << describe(d.keys);
  const size_t correction = first_press_of(d.keys, XK_Left);
  EXPECT_EQ(edited_text({d.keys.begin(), d.keys.begin() + correction}), U"bonjour, a tous et");
  EXPECT_EQ(pressed(d.keys, correction), correction_keys());
  EXPECT_TRUE(d.pill_seen);
  EXPECT_FALSE(d.focus_lost);
  EXPECT_NE(d.live_log.find("tape au fil : bonjour, a tous et\r\n"
                            "final       : bonjour, \xC3\xA0 tous et merci.\r\n"
                            "relachement : correction sur place : 1 endroit(s), 1 caractere(s) "
                            "remplace(s), puis la suite\r\n"),
            std::string::npos)
      << d.live_log;
  EXPECT_NE(d.live_log.find("passes partielles\r\n"), std::string::npos) << d.live_log;
  const std::string program = "programme " + std::to_string(::getpid());
  EXPECT_NE(d.live_log.find("curseur     : apres la frappe au fil " + program + " | a la fin " +
                            program + "\r\n"),
            std::string::npos)
      << d.live_log;
}

// A key of the user's while the text is typed live (the cursor may have moved): nothing typed is
// erased, only the missing words follow, and the log says why.
TEST_F(DictationFlow, UserKeyBlocksTheCorrection) {
  const Dictation d = dictate([] { xdotool({"key", "Right"}); });
  EXPECT_EQ(d.run.exit_code, 0) << d.run.err;
  EXPECT_EQ(d.run.out,
            "VOICEREADY\r\nVOICEREC\r\nVOICEBUSY\r\nVOICEDONE\r\n"
            "bonjour, \xC3\xA0 tous et merci.|0|0|1\r\n");
  EXPECT_EQ(edited_text(d.keys), U"bonjour, a tous et merci.");
  EXPECT_EQ(first_press_of(d.keys, XK_BackSpace), d.keys.size());
  EXPECT_FALSE(d.focus_lost);
  EXPECT_NE(d.live_log.find("relachement : RETAPE BLOQUEE : rien efface, seule la suite est "
                            "tapee | touche de l'utilisateur pendant la dictee (code 39, "),
            std::string::npos)
      << d.live_log;
}

// A modifier as the trigger: X gives typed keys the modifiers held on the keyboard, so nothing is
// typed while it is held (the application would get Ctrl+B, Ctrl+O...); the whole text comes on
// release, with no modifier.
TEST_F(DictationFlow, NothingTypedUnderAHeldModifierTrigger) {
  const Dictation d = dictate([] {}, "rctrl", {"keydown", "Control_R"}, {"keyup", "Control_R"});
  EXPECT_EQ(d.run.exit_code, 0) << d.run.err;
  EXPECT_EQ(d.run.out,
            "VOICEREADY\r\nVOICEREC\r\nVOICEBUSY\r\nVOICEDONE\r\n"
            "bonjour, \xC3\xA0 tous et merci.|0|0|1\r\n");
  EXPECT_EQ(edited_text(d.keys), kFinal);
  for (const ReceivedKey& k : d.keys) {
    if (k.keysym != XK_Control_L && k.keysym != XK_Control_R) {
      EXPECT_EQ(k.state & ControlMask, 0u) << XKeysymToString(k.keysym);
    }
  }
  EXPECT_NE(d.live_log.find("relachement : rien n'avait ete tape au fil de la voix : texte final "
                            "tape comme sans l'option\r\n"),
            std::string::npos)
      << d.live_log;
}

// A double tap locks the recording hands-free: the text is typed live with no key held, and the
// next press ends the dictation with the same correction.
TEST_F(DictationFlow, LockedDictation) {
  const Dictation d = dictate([] {}, "F8", {"key", "F8", "F8"}, {"key", "F8"});
  EXPECT_EQ(d.run.exit_code, 0) << d.run.err;
  EXPECT_EQ(d.run.out,
            "VOICEREADY\r\nVOICEREC\r\nVOICELOCK\r\nVOICEBUSY\r\nVOICEDONE\r\n"
            "bonjour, \xC3\xA0 tous et merci.|1|1|1\r\n");
  EXPECT_EQ(edited_text(d.keys), kFinal);
  EXPECT_EQ(pressed(d.keys, first_press_of(d.keys, XK_Left)), correction_keys());
}

// Escape while dictating cancels: Escape never reaches the application, and the text typed live
// is taken back in place.
TEST_F(DictationFlow, EscapeCancelsAndTakesTheLiveTextBack) {
  const Dictation d = dictate([] { xdotool({"key", "Escape"}); });
  EXPECT_EQ(d.run.exit_code, 0) << d.run.err;
  EXPECT_EQ(d.run.out, "VOICEREADY\r\nVOICEREC\r\nVOICECANCEL\r\n18|1\r\n");
  EXPECT_EQ(edited_text(d.keys), U"");
  EXPECT_EQ(first_press_of(d.keys, XK_Escape), d.keys.size());
  EXPECT_NE(d.live_log.find("final       : \r\nrelachement : correction sur place : 1 "
                            "endroit(s), 18 caractere(s) remplace(s), puis la suite"),
            std::string::npos)
      << d.live_log;
}

}  // namespace
}  // namespace zrn::test
