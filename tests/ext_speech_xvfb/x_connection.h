// A connection to the test display. Xvfb starts afresh whenever its last client leaves and
// refuses connections meanwhile, so a test that follows another one tries for a while.
#pragma once

#include <gtest/gtest.h>
// After the test framework: the X headers' macros (None, Bool, Status) clash with it.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace zrn::test {

inline Display* open_test_display() {
  for (int attempt = 0; attempt < 30; ++attempt) {
    if (Display* d = XOpenDisplay(nullptr)) return d;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

// An error handler for tests that look at windows of other processes: those come and go, so a
// window listed a moment ago may be gone by the next request, and Xlib's own handler would end
// the test process on that. Any other error is still a failure.
inline int tolerate_vanished_windows(Display*, XErrorEvent* e) {
  if (e->error_code != BadWindow && e->error_code != BadDrawable) {
    ADD_FAILURE() << "X error " << static_cast<int>(e->error_code) << " on request "
                  << static_cast<int>(e->request_code);
  }
  return 0;
}

}  // namespace zrn::test
