// Packed dialog applications on a real X server, driven as a user would: xdotool finds the
// window, focuses it, clicks and types; the script reports the events its WAIT EVENT received.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

const char* display() { return std::getenv("DISPLAY"); }

ProcessResult xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, {{"DISPLAY", display()}, {"PATH", "/usr/bin:/bin"}}, "/", {},
                     std::chrono::milliseconds(10000));
}

// The id of the window with that exact title, once it is shown (empty after 15 s).
std::string find_window(const std::string& title) {
  for (int i = 0; i < 150; ++i) {
    const ProcessResult r = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    if (r.exit_code == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Focuses the window (there is no window manager to do it) and clicks at a point inside it.
void click_in(const std::string& window, int x, int y) {
  // A busy machine may map the window before it takes input: wait until it is the active one.
  for (int i = 0; i < 50; ++i) {
    xdotool({"windowfocus", "--sync", window});
    const ProcessResult active = xdotool({"getwindowfocus"});
    if (active.exit_code == 0 && active.out.substr(0, active.out.find('\n')) == window) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)});
  xdotool({"click", "1"});
}

// Runs the script on a thread (it ends by itself) while `drive` acts on its window.
ScriptRun run_driven(const std::string& script, const Env& extra,
                     const std::function<void()>& drive) {
  RunOptions o;
  o.env = {{"DISPLAY", display()}, {"QT_QPA_PLATFORM", "xcb"}};
  o.env.insert(o.env.end(), extra.begin(), extra.end());
  o.timeout = std::chrono::milliseconds(40000);
  auto done = std::async(std::launch::async, [&] { return run_script(script, o); });
  drive();
  return done.get();
}

class RealInput : public testing::Test {
 protected:
  void SetUp() override {
    if (display() == nullptr || ::access("/usr/bin/xdotool", X_OK) != 0)
      GTEST_SKIP() << "needs the Xvfb fixture and xdotool (tools/deps/ui-tests.txt)";
  }
};

// A click on a BUTTON reaches WAIT EVENT as its event; typing into an EDIT queues its CHANGE
// (once: the second character finds the same name newest) and the text arrives whole.
TEST_F(RealInput, ClickAndTyping) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XClick,0,0,300,120\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24,Ok\n"
      "DIALOG ADD,EDIT,E1,50,10,200,24,,,CHANGE\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT 2\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@DLGTEXT(E1)]\n",
      {}, [] {
        const std::string w = find_window("XClick");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
        click_in(w, 100, 62);
        xdotool({"type", "--delay", "50", "hi"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[OKBUTTON]\r\n[E1CHANGE][][hi]\r\n") << r.err;
}

// The pointer picks the third button of a RADIO: its CLICK arrives and the item is selected. The
// group is tall, so each button's row is about 42 pixels high and its middle lies well inside.
TEST_F(RealInput, RadioPickedByPointer) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XRadio,0,0,200,200\n"
      "DIALOG ADD,RADIO,R1,10,10,150,150,Size,Small|Medium|Large,small,,CLICK\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WRITELINE CONSOLE,[@EVENT()][@DLGTEXT(R1)]\n",
      {}, [] {
        const std::string w = find_window("XRadio");
        ASSERT_FALSE(w.empty());
        click_in(w, 25, 135);
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[R1CLICK][Large]\r\n") << r.err;
}

// A click on a button of a dialog shown with SHOWMODAL ends the modal state: the button's event,
// then CLOSE; the dialog is hidden and stays in the list.
TEST_F(RealInput, ShowModalEndedByClick) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XMain,0,0,200,100\n"
      "DIALOG CREATE,XModal,40,40,200,100\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24\n"
      "DIALOG SHOWMODAL\n"
      "WRITELINE CONSOLE,[@EVENT(D)][@EVENT(D)][@DLGTEXT()]\n",
      {{"ZRNRUN_NONINTERACTIVE", ""}}, [] {
        const std::string w = find_window("XModal");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[OKBUTTON|1][CLOSE|1][XModal]\r\n") << r.err;
}

// Real keys on a dialog with DEFAULT, Cancel and Help buttons: Enter in a plain EDIT presses the
// default button; releasing Esc and F1 anywhere queue CANCELBUTTON and HELPBUTTON.
TEST_F(RealInput, EnterEscapeAndF1Routing) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XKeys,0,0,320,120\n"
      "DIALOG ADD,BUTTON,Go,10,10,64,24,Go,,DEFAULT\n"
      "DIALOG ADD,BUTTON,Cancel,10,80,64,24\n"
      "DIALOG ADD,BUTTON,Help,10,150,64,24\n"
      "DIALOG ADD,EDIT,E2,80,10,200,24\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n",
      {}, [] {
        const std::string w = find_window("XKeys");
        ASSERT_FALSE(w.empty());
        click_in(w, 100, 92);
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "F1"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[GOBUTTON]\r\n[CANCELBUTTON]\r\n[HELPBUTTON]\r\n") << r.err;
}

// Enter typed into an EDIT made with ENTER is the edit's: E1ENTER, and the DEFAULT button stays
// unpressed.
TEST_F(RealInput, EnterInEditWithEnterOption) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XEnter,0,0,300,120\n"
      "DIALOG ADD,EDIT,E1,10,10,200,24,,,ENTER\n"
      "DIALOG ADD,BUTTON,Go,50,10,80,24,Go,,DEFAULT\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WAIT 0.5\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()]\n",
      {}, [] {
        const std::string w = find_window("XEnter");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
        xdotool({"key", "Return"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[E1ENTER][]\r\n") << r.err;
}

}  // namespace
}  // namespace zrn::test
