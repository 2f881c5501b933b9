// Real input on the test display through xdotool, as a user's keyboard and mouse give it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {

inline const char* display() { return std::getenv("DISPLAY"); }

// Runs xdotool with `args` on the test display; its failure fails the test.
inline void xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessResult r = run_process(argv, {{"DISPLAY", display()}, {"PATH", "/usr/bin:/bin"}},
                                      "/", {}, std::chrono::milliseconds(10000));
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

}  // namespace zrn::test
