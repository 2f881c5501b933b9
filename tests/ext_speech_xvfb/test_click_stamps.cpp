// Clicks as user activity: the keyboard watcher runs in this test's own process, xdotool clicks
// through the X server, and a click counts only outside this process's own windows (the wheel is
// no click at all).
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "ext-speech/keys/keyboard_thread.h"
#include "ext-speech/keys/own_window.h"
#include "ext-speech/voice_state.h"
#include "tests/ext_speech_xvfb/x_connection.h"
#include "tests/ext_speech_xvfb/xdotool.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

using namespace std::chrono_literals;
using test::xdotool;

int64_t click_stamp() {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  return VS().USERCLICKAT;
}

// A mapped window at x 300, y 300, 200 x 200, carrying `pid` as its owner's process id.
Window mapped_window(Display* d, unsigned long pid) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 300, 300, 200, 200, 0, 0, 0);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  XSelectInput(d, w, StructureNotifyMask);
  XMapWindow(d, w);
  for (XEvent ev;;) {
    XNextEvent(d, &ev);
    if (ev.type == MapNotify) break;
  }
  return w;
}

// Clicks (buttons 1 to 3) stamp; the wheel does not; a click on a window of this process does not.
TEST(ClickStamps, OnlyClicksOutsideOwnWindows) {
  if (std::getenv("DISPLAY") == nullptr || ::access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_SKIP() << "needs the Xvfb fixture and xdotool (tools/deps/ui-tests.txt)";
  Display* d = test::open_test_display();
  ASSERT_NE(d, nullptr);
  VOICEINIT();
  const Window own = mapped_window(d, static_cast<unsigned long>(::getpid()));
  XSync(d, False);
  ASSERT_TRUE(ENSUREKEYBOARDTHREAD());
  std::this_thread::sleep_for(500ms);

  auto stamped_after = [&](int x, int y, const char* button) {
    {
      std::lock_guard<std::recursive_mutex> lock(STATELOCK());
      VS().USERCLICKAT = 0;
    }
    xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    xdotool({"click", button});
    std::this_thread::sleep_for(300ms);
    return click_stamp() != 0;
  };
  EXPECT_TRUE(stamped_after(50, 50, "1"));
  EXPECT_TRUE(stamped_after(60, 60, "3"));
  EXPECT_FALSE(stamped_after(70, 70, "4"));
  EXPECT_FALSE(stamped_after(400, 400, "1"));
  EXPECT_TRUE(ISOWNWINDOW(d));

  // Another process's window at the same place.
  XDestroyWindow(d, own);
  mapped_window(d, 1);
  XSync(d, False);
  EXPECT_TRUE(stamped_after(410, 410, "1"));
  EXPECT_FALSE(ISOWNWINDOW(d));
  XCloseDisplay(d);
}

}  // namespace
}  // namespace zrn::voice
