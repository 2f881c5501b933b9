// The poster's wait for its keys to come back through the watcher: it must not return while a
// key is still held back by the server, since the map is put back right after it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ext-speech/keys/synthetic_echo.h"

namespace zrn::voice {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class EchoWait : public ::testing::Test {
 protected:
  void TearDown() override {
    // Leaves no note behind for the next test.
    while (TAKEPOSTEDKEY(30, true)) {
    }
    set_echo_watched(false);
  }
};

TEST_F(EchoWait, WithoutAWatcherNothingIsAwaited) {
  NOTEPOSTEDKEY(30, true, 7);
  EXPECT_FALSE(wait_posted_keys_taken(5000ms).has_value());
}

// The watcher answers late (a frozen keyboard): the wait ends with the last key taken, and says
// when that was.
TEST_F(EchoWait, WaitsForTheLastKeyToComeBack) {
  set_echo_watched(true);
  NOTEPOSTEDKEY(31, true, 1);
  NOTEPOSTEDKEY(31, false, 1);
  Clock::time_point last_taken{};
  std::thread watcher([&] {
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(TAKEPOSTEDKEY(31, true), 1u);
    std::this_thread::sleep_for(150ms);
    last_taken = Clock::now();
    EXPECT_EQ(TAKEPOSTEDKEY(31, false), 1u);
  });
  const auto taken = wait_posted_keys_taken(10000ms);
  watcher.join();
  ASSERT_TRUE(taken.has_value());
  EXPECT_GE(*taken, last_taken);
  EXPECT_FALSE(TAKEPOSTEDKEY(31, false).has_value());
}

// A key the server never delivers holds the poster back only for the bound it gives.
TEST_F(EchoWait, AKeyNeverDeliveredEndsTheWaitAtItsBound) {
  set_echo_watched(true);
  NOTEPOSTEDKEY(30, true, 2);
  const auto before = Clock::now();
  const auto taken = wait_posted_keys_taken(100ms);
  ASSERT_TRUE(taken.has_value());
  EXPECT_GE(*taken, before + 100ms);
}

}  // namespace
}  // namespace zrn::voice
