// Hotkeys and push-to-talk with real keys: xdotool types through the X server into a window of
// the test's own that logs every key it receives, while a packed script with the speech
// extension watches the desktop. Under Xvfb every key comes from the server's test device, so
// the extension treats them as the user's only with SONVEX_TESTWAV set.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"
#include "tests/ext_speech_xvfb/x_connection.h"
#include "tests/ext_speech_xvfb/xdotool.h"

namespace zrn::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

// A focused window that logs "+keysym" and "-keysym" for each key press and release it gets.
class KeyLogger {
 public:
  KeyLogger() {
    m_d = open_test_display();
    if (m_d == nullptr) return;
    m_w = XCreateSimpleWindow(m_d, DefaultRootWindow(m_d), 20, 20, 200, 100, 0, 0, 0);
    XSelectInput(m_d, m_w, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(m_d, m_w);
    for (XEvent ev;;) {
      XNextEvent(m_d, &ev);
      if (ev.type == MapNotify) break;
    }
    // No window manager gives the focus: take it.
    XSetInputFocus(m_d, m_w, RevertToPointerRoot, CurrentTime);
    XSync(m_d, False);
    m_thread = std::thread([this] { loop(); });
  }
  ~KeyLogger() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_d != nullptr) XCloseDisplay(m_d);
  }
  bool ok() const { return m_d != nullptr; }

  // Types a last key and waits for it: every key typed before has been delivered or swallowed.
  std::vector<std::string> keys_until_marker() {
    xdotool({"key", "z"});
    for (int i = 0; i < 100; ++i) {
      {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_keys.empty() && m_keys.back() == "-z") {
          std::vector<std::string> out(m_keys.begin(), m_keys.end() - 2);
          m_keys.clear();
          return out;
        }
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the marker key never arrived (the keyboard stayed frozen?)";
    return {};
  }

 private:
  void loop() {
    while (!m_stop) {
      if (XPending(m_d) == 0) {
        pollfd p{ConnectionNumber(m_d), POLLIN, 0};
        ::poll(&p, 1, 20);
        continue;
      }
      XEvent ev;
      XNextEvent(m_d, &ev);
      if (ev.type != KeyPress && ev.type != KeyRelease) continue;
      const char* name = XKeysymToString(XLookupKeysym(&ev.xkey, 0));
      std::lock_guard<std::mutex> lock(m_lock);
      m_keys.push_back((ev.type == KeyPress ? "+" : "-") + std::string(name ? name : "?"));
    }
  }

  Display* m_d = nullptr;
  Window m_w = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<std::string> m_keys;
};

// Waits until the script has written `step` into its state file.
bool wait_for_step(const SpeechCase& c, const std::string& step) {
  for (int i = 0; i < 300; ++i) {
    if (slurp_file(c.path("state.ini")).find("step=" + step) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "the script never reached " << step;
  return false;
}

std::string step_line(const SpeechCase& c, const std::string& step) {
  return "INIFILE OPEN," + c.path("state.ini") + "\nINIFILE WRITE,S,step," + step + "\n";
}

// The script goes on watching while the test types its last keys: a watcher that ends takes its
// grabs with it.
const std::string kStayAWhile = "WAIT 2\n";

std::vector<std::string> keys(std::initializer_list<const char*> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

class DesktopKeys : public ::testing::Test {
 protected:
  // One connection stays open from the first test to the last, so the server never starts
  // afresh between them.
  static void SetUpTestSuite() {
    if (display() != nullptr) s_keep_server = open_test_display();
  }
  static void TearDownTestSuite() {
    if (s_keep_server != nullptr) XCloseDisplay(s_keep_server);
    s_keep_server = nullptr;
  }
  void SetUp() override {
    if (display() == nullptr || ::access("/usr/bin/xdotool", X_OK) != 0)
      GTEST_SKIP() << "needs the Xvfb fixture and xdotool (tools/deps/ui-tests.txt)";
    ASSERT_TRUE(logger.ok());
  }
  // Runs the script on a thread while `drive` types.
  ScriptRun run_driven(const SpeechCase& c, const std::string& body, Env env,
                       const std::function<void()>& drive) {
    env.push_back({"DISPLAY", display()});
    auto done = std::async(std::launch::async, [&] { return c.run(body, env); });
    drive();
    return done.get();
  }
  KeyLogger logger;
  static inline Display* s_keep_server = nullptr;
};

// The hotkey reaches the script as its event and never the application; its modifiers do. The
// desktop grants watching and typing (ACCESS).
TEST_F(DesktopKeys, HotkeyIsSwallowedAndPostsItsEvent) {
  const SpeechCase c;
  std::vector<std::string> seen;
  const ScriptRun r = run_driven(
      c,
      "VOICE HOTKEY,MyHot,ctrl+alt+h\nWAIT 1\n" + step_line(c, "ready") +
          "WAIT EVENT,15\nWRITELINE CONSOLE,@EVENT() [@VOICE(ACCESS)]\n" + kStayAWhile,
      {{"SONVEX_TESTWAV", c.path("none.wav")}},
      [&] {
        if (!wait_for_step(c, "ready")) return;
        xdotool({"key", "ctrl+alt+h"});
        xdotool({"key", "x"});
        seen = logger.keys_until_marker();
      });
  EXPECT_EQ(r.out, "MYHOT [1]\r\n") << r.err;
  // The modifiers' releases must reach the application, which ends the grab: the key's own
  // release follows them there, its press never does.
  EXPECT_EQ(seen, keys({"+Control_L", "+Alt_L", "-Control_L", "-Alt_L", "-h", "+x", "-x"}));
}

// Outside the test mode keys from programs are not the user's: the hotkey and the trigger reach
// the application, nothing is posted, and the grabs replay them in order.
TEST_F(DesktopKeys, KeysOfOtherProgramsPass) {
  const SpeechCase c;
  std::vector<std::string> seen;
  const ScriptRun r = run_driven(
      c,
      "VOICE HOTKEY,MyHot,ctrl+h\nVOICE TRIGGER,TALK,F8\nWAIT 1\n" + step_line(c, "ready") +
          "WAIT EVENT,3\nWRITELINE CONSOLE,[@EVENT()]\n" + kStayAWhile,
      {}, [&] {
        if (!wait_for_step(c, "ready")) return;
        xdotool({"key", "ctrl+h", "F8", "Escape"});
        seen = logger.keys_until_marker();
      });
  EXPECT_EQ(r.out.find("MYHOT"), std::string::npos) << r.out;
  EXPECT_EQ(seen, keys({"+Control_L", "+h", "-Control_L", "-h", "+F8", "-F8", "+Escape",
                        "-Escape"}));
}

// Holding the trigger records (the test file stands in for the microphone), with the key seen
// held; releasing it recognises. Escape while dictating cancels, also once a double tap has
// locked the recording; neither the trigger nor that Escape reaches the application, and the
// keyboard goes on afterwards.
TEST_F(DesktopKeys, PushToTalkRecordsAndEscapeCancels) {
  const SpeechCase c("detail=1\ntext=spoken with the key\n");
  write_file(c.path("speech.wav"), wav16(16000, 1, std::vector<int16_t>(24000, 3000)));
  std::vector<std::string> during_recording, during_cancel, while_locked;
  const ScriptRun r = run_driven(
      c,
      c.load() + "WAIT 1\nVOICE TRIGGER,TALK,F8\nWAIT 1\n" + step_line(c, "ready") +
          "WAIT EVENT,10\n%A = @EVENT()\n%K = @VOICE(KEYDOWN,F8)\n"
          "WAIT EVENT,10\n%B = @EVENT()\n"
          "WAIT EVENT,20\n%C = @EVENT()\n%L = @VOICE(KEYDOWN,F8)\n" + step_line(c, "done") +
          "WAIT EVENT,10\n%D = @EVENT()\nWAIT EVENT,10\n%E = @EVENT()\n"
          "WRITELINE CONSOLE,%A %B %C @VOICE(TEXT) %D %E @VOICE(STATUS) [%K%L]\n" +
          step_line(c, "locking") +
          "WAIT EVENT,10\n%A = @EVENT()\nWAIT EVENT,10\n%B = @EVENT()\n"
          "WAIT EVENT,10\n%C = @EVENT()\nWRITELINE CONSOLE,%A %B %C @VOICE(STATUS)\n" +
          kStayAWhile,
      {{"SONVEX_TESTWAV", c.path("speech.wav")}},
      [&] {
        if (!wait_for_step(c, "ready")) return;
        xdotool({"keydown", "F8"});
        std::this_thread::sleep_for(700ms);
        xdotool({"keyup", "F8"});
        during_recording = logger.keys_until_marker();
        if (!wait_for_step(c, "done")) return;
        xdotool({"keydown", "F8"});
        std::this_thread::sleep_for(300ms);
        xdotool({"key", "Escape"});
        xdotool({"keyup", "F8"});
        during_cancel = logger.keys_until_marker();
        // A double tap locks the recording: nothing holds a grab then but Escape's own.
        if (!wait_for_step(c, "locking")) return;
        xdotool({"key", "F8", "F8"});
        std::this_thread::sleep_for(300ms);
        xdotool({"key", "Escape"});
        while_locked = logger.keys_until_marker();
      });
  EXPECT_EQ(r.out,
            "VOICEREADY\r\nVOICEREC VOICEBUSY VOICEDONE spoken with the key VOICEREC "
            "VOICECANCEL READY [1]\r\nVOICEREC VOICELOCK VOICECANCEL READY\r\n")
      << r.err;
  EXPECT_EQ(during_recording, keys({}));
  EXPECT_EQ(during_cancel, keys({}));
  EXPECT_EQ(while_locked, keys({}));
}

// A lone-modifier trigger records quietly and still reaches the application (it may be the
// start of a shortcut); a key typed over it is a shortcut, which cancels the recording.
TEST_F(DesktopKeys, ShortcutOverModifierTriggerCancels) {
  const SpeechCase c;
  std::vector<std::string> seen;
  const ScriptRun r = run_driven(
      c,
      c.load() + "WAIT 1\nVOICE TRIGGER,TALK,rctrl\nWAIT 1\n" + step_line(c, "ready") +
          "WAIT EVENT,10\n%A = @EVENT()\nWAIT EVENT,10\n%B = @EVENT()\n"
          "WRITELINE CONSOLE,%A %B @VOICE(STATUS)\n" + kStayAWhile,
      {{"SONVEX_TESTWAV", c.path("none.wav")}},
      [&] {
        if (!wait_for_step(c, "ready")) return;
        xdotool({"keydown", "Control_R"});
        std::this_thread::sleep_for(500ms);
        xdotool({"keydown", "c"});
        xdotool({"keyup", "c"});
        xdotool({"keyup", "Control_R"});
        seen = logger.keys_until_marker();
      });
  EXPECT_EQ(r.out, "VOICEREADY\r\nVOICEREC VOICECANCEL READY\r\n") << r.err;
  // xdotool holds Control_L along with Control_R; the left key is no trigger.
  std::erase_if(seen, [](const std::string& k) { return k.ends_with("Control_L"); });
  EXPECT_EQ(seen, keys({"+Control_R", "+c", "-c", "-Control_R"}));
}

}  // namespace
}  // namespace zrn::test
