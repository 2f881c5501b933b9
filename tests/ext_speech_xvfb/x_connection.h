// A connection to the test display. Xvfb starts afresh whenever its last client leaves and
// refuses connections meanwhile, so a test that follows another one tries for a while.
#pragma once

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

}  // namespace zrn::test
