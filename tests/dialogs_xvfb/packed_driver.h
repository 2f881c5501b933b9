// Driving packed dialog applications on the real X server as a user would: xdotool finds the
// window, focuses it, moves the pointer, clicks and types, and xwd reads what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {

using Env = std::vector<std::pair<std::string, std::string>>;

inline const char* display() { return std::getenv("DISPLAY"); }

inline ProcessResult x_tool(const std::string& tool, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv, {{"DISPLAY", display()}, {"PATH", "/usr/bin:/bin"}}, "/", {},
                     std::chrono::milliseconds(10000));
}
inline ProcessResult xdotool(const std::vector<std::string>& args) { return x_tool("/usr/bin/xdotool", args); }

// The id of the window with that exact title, once it is shown (empty after 15 s).
inline std::string find_window(const std::string& title) {
  for (int i = 0; i < 150; ++i) {
    const ProcessResult r = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    if (r.exit_code == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// Focuses the window (there is no window manager to do it).
inline void focus_window(const std::string& window) {
  // A busy machine may map the window before it takes input: wait until it is the active one.
  for (int i = 0; i < 50; ++i) {
    xdotool({"windowfocus", "--sync", window});
    const ProcessResult active = xdotool({"getwindowfocus"});
    if (active.exit_code == 0 && active.out.substr(0, active.out.find('\n')) == window) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

inline void move_in(const std::string& window, int x, int y) {
  xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)});
}

// Focuses the window and clicks at a point inside it.
inline void click_in(const std::string& window, int x, int y) {
  focus_window(window);
  move_in(window, x, y);
  xdotool({"click", "1"});
}

// What the window shows, read by xwd (32-bit pixels of a 24-bit display); null when unreadable.
inline QImage window_pixels(const std::string& window) {
  const ProcessResult r = x_tool("/usr/bin/xwd", {"-silent", "-id", window});
  const std::string& d = r.out;
  const auto field = [&](size_t i) -> uint32_t {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  };
  if (r.exit_code != 0 || d.size() < 100) return {};
  const uint32_t header = field(0), width = field(4), height = field(5), byte_order = field(7),
                 bits = field(11), line = field(12), colours = field(19);
  const size_t start = size_t{header} + size_t{colours} * 12;
  if (bits != 32 || width > 8192 || height > 8192 || start + size_t{line} * height > d.size()) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + start + y * line + x * 4;
      const uint32_t v = byte_order == 0 ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                                         : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
      image.setPixel(static_cast<int>(x), static_cast<int>(y), 0xFF000000u | (v & 0xFFFFFFu));
    }
  return image;
}

// Runs the script on a thread (it ends by itself) while `drive` acts on its window.
inline ScriptRun run_driven(const std::string& script, const Env& extra, const std::function<void()>& drive,
                            std::vector<Resource> resources = {}) {
  RunOptions o;
  o.env = {{"DISPLAY", display()}, {"QT_QPA_PLATFORM", "xcb"}};
  o.env.insert(o.env.end(), extra.begin(), extra.end());
  o.resources = std::move(resources);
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

}  // namespace zrn::test
