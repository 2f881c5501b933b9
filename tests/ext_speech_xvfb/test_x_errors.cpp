// A protocol error on one of the extension's connections is counted for the thread that caused
// it; it never ends the process, and the host's connections keep the handler they had.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "ext-speech/keys/x_display.h"
#include "tests/ext_speech_xvfb/x_connection.h"

namespace zrn::voice {
namespace {

int g_host_errors = 0;
int host_handler(Display*, XErrorEvent*) {
  ++g_host_errors;
  return 0;
}

// A request about a window that does not exist: the server answers BadWindow.
void bad_request(Display* d) {
  XWindowAttributes a;
  XGetWindowAttributes(d, static_cast<Window>(0x7FFFFFF0), &a);
  XSync(d, False);
}

TEST(XErrors, CountedOnOwnConnectionsOnly) {
  XSetErrorHandler(host_handler);
  Display* host = zrn::test::open_test_display();
  ASSERT_NE(host, nullptr);
  Display* own = OPENXCONNECTION();
  ASSERT_NE(own, nullptr);
  TAKEXERRORS();

  bad_request(own);
  EXPECT_EQ(TAKEXERRORS(), 1);
  EXPECT_EQ(TAKEXERRORS(), 0);
  EXPECT_EQ(g_host_errors, 0);

  bool ran = false;
  EXPECT_TRUE(WITHXDISPLAY([&](Display* d) {
    bad_request(d);
    ran = true;
  }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(TAKEXERRORS(), 1);

  bad_request(host);
  EXPECT_EQ(g_host_errors, 1);
  EXPECT_EQ(TAKEXERRORS(), 0);

  CLOSEXCONNECTION(own);
  XCloseDisplay(host);
}

}  // namespace
}  // namespace zrn::voice
