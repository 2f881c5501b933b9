// Level polling over a timer driver fired by hand, with the level file of this process written
// by the test: the record's layout, the freshness rule on both clocks (stamps far outside either
// clock, INT64_MIN included, are stale), levels held to 0..100, the channel rule, short and long
// files, and what may be planted under the fixed name (a FIFO, a link, a folder) read as no
// level without blocking. AUTO CPU and RAM elements keep the values the script sets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "ext-audio-elements/core/fx_levels.h"
#include "ext-audio-elements/scene/fx_scene.h"
#include "tests/ext_audio_elements/fx_fakes.h"
#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

std::string record(int64_t stamp, int32_t left, int32_t right, const char* magic = "VLVL") {
  std::string r(magic, 4);
  for (int i = 0; i < 8; ++i) r += static_cast<char>((static_cast<uint64_t>(stamp) >> (8 * i)) & 255);
  for (int32_t v : {left, right}) {
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 255);
  }
  return r;
}

int64_t now_ms(int clock) { return FxMillis(clock).value(); }

void write_level_file(const std::string& bytes) {
  std::filesystem::remove(FxLevelPath());
  std::ofstream(FxLevelPath(), std::ios::binary) << bytes;
}

// Fresh means within 500 ms of the monotonic clock or else of the real-time clock.
TEST(FxLevelDecode, Freshness) {
  const int64_t mono = 5'000'000, real = 1'700'000'000'000;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Row {
    const char* label;
    std::string bytes;
    std::optional<int64_t> mono_clock, real_clock;
    bool fresh;
  } rows[] = {
      {"mono.now", record(mono, 30, 40), mono, real, true},
      {"mono.500_old", record(mono - 500, 30, 40), mono, real, true},
      {"mono.501_ahead", record(mono + 501, 30, 40), mono, real, false},
      {"real.now", record(real + 499, 30, 40), mono, real, true},
      {"real.600_old", record(real - 600, 30, 40), mono, real, false},
      {"real.clock_unreadable", record(real, 30, 40), mono, std::nullopt, false},
      {"stamp.int64_min", record(kMin, 30, 40), mono, real, false},
      {"stamp.int64_min_clocks_low", record(kMin, 30, 40), int64_t{0}, kMax, false},
      {"stamp.int64_max", record(kMax, 30, 40), kMin + 1, kMax - 400, true},
      {"magic.foreign", record(mono, 30, 40, "VLVX"), mono, real, false},
      {"size.19", record(mono, 30, 40).substr(0, 19), mono, real, false},
  };
  for (const Row& row : rows) {
    const auto levels = FxLevelDecode(reinterpret_cast<const unsigned char*>(row.bytes.data()),
                                      row.bytes.size(), row.mono_clock, row.real_clock);
    EXPECT_EQ(levels.has_value(), row.fresh) << row.label;
    if (levels) {
      EXPECT_EQ(levels->left, 30) << row.label;
      EXPECT_EQ(levels->right, 40) << row.label;
    }
  }
  const std::string loud = record(mono, 150, -3);
  const auto held = FxLevelDecode(reinterpret_cast<const unsigned char*>(loud.data()), 20, mono, real);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->left, 100);
  EXPECT_EQ(held->right, 0);
}

class FxLevelFile : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(FxLevelPath(), ec);
    std::filesystem::remove(FxLevelPath() + ".target", ec);
  }
};

// The file of this process: "/tmp/zrnaudio70-lvl-" and the pid. 24 bytes are read (the first
// 20); 19 bytes, a FIFO (opened without blocking), a link to a good record and a folder are no
// level.
TEST_F(FxLevelFile, WhatIsRead) {
  EXPECT_EQ(FxLevelPath(), "/tmp/zrnaudio70-lvl-" + std::to_string(::getpid()));
  const std::string good = record(now_ms(CLOCK_MONOTONIC), 61, 7);
  struct Row {
    const char* label;
    std::string bytes;
    int32_t left;
  } rows[] = {
      {"exact", good, 61},
      {"long_24", good + "tail", 61},
      {"short_19", good.substr(0, 19), 0},
      {"realtime_stamp", record(now_ms(CLOCK_REALTIME), 61, 7), 61},
      {"stale_600_both", record(now_ms(CLOCK_MONOTONIC) - 600, 61, 7), 0},
  };
  for (const Row& row : rows) {
    write_level_file(row.bytes);
    EXPECT_EQ(FxLevelRead().left, row.left) << row.label;
  }

  std::filesystem::remove(FxLevelPath());
  EXPECT_EQ(FxLevelRead().left, 0) << "missing";
  ASSERT_EQ(::mkfifo(FxLevelPath().c_str(), 0600), 0);
  EXPECT_EQ(FxLevelRead().left, 0) << "a FIFO nobody writes";
  std::filesystem::remove(FxLevelPath());
  std::ofstream(FxLevelPath() + ".target", std::ios::binary) << good;
  std::filesystem::create_symlink(FxLevelPath() + ".target", FxLevelPath());
  EXPECT_EQ(FxLevelRead().left, 0) << "a link is not followed";
  std::filesystem::remove(FxLevelPath());
  std::filesystem::create_directory(FxLevelPath());
  EXPECT_EQ(FxLevelRead().left, 0) << "a folder";
  std::filesystem::remove(FxLevelPath());
}

class FxPolling : public FxLevelFile {
 protected:
  void SetUp() override { FxParentView = 99; }
  void TearDown() override {
    while (!FxElements.empty()) FxRemoveElement(0);
    // The poll slot lets go at the tick that finds nothing to poll.
    for (const auto& [slot, timer] : std::map(timers.running)) timers.fire(slot);
    FxParentView = 0;
    FxDesignMode = false;
    FxLevelFile::TearDown();
  }
  int32_t poll_slot() const { return timers.running.empty() ? 0 : timers.running.begin()->first; }
  FakeTimers timers;
};

// Polled elements follow the file every 33 ms, each by its channel; CPU and RAM sources and
// elements without AUTO keep their values, and SET does not move a polled element while
// polling runs. A stale file drops the meters to 0.
TEST_F(FxPolling, ElementsFollowTheFile) {
  run_dialog({"ADD", "VUMETER", "L", "0", "0", "100", "60", "0", "", "AUTO", "CHAN=G"});
  ASSERT_EQ(timers.running.size(), 1u);
  const int32_t slot = poll_slot();
  EXPECT_EQ(timers.running.at(slot).interval, 33);
  run_dialog({"ADD", "BARGRAPH", "R", "0", "0", "100", "20", "0", "", "AUTO", "AUDIO", "CHAN=d"});
  run_dialog({"ADD", "LED", "M", "0", "0", "20", "20", "0", "", "AUTO", "CHAN=X"});
  run_dialog({"ADD", "SLIDER", "CPU", "0", "0", "100", "20", "12", "", "AUTO", "CPU"});
  run_dialog({"ADD", "SLIDER", "RAM", "0", "0", "100", "20", "13", "", "AUTO", "RAM"});
  run_dialog({"ADD", "KNOB", "K", "0", "0", "60", "60", "14"});
  EXPECT_EQ(timers.running.size(), 1u) << "one poll timer";

  write_level_file(record(now_ms(CLOCK_MONOTONIC), 80, 25));
  ASSERT_TRUE(timers.fire(slot));
  EXPECT_EQ(element_named("L").Value, 80);
  EXPECT_EQ(element_named("R").Value, 25);
  EXPECT_EQ(element_named("M").Value, 80) << "the louder channel";
  EXPECT_EQ(run_dialog({"SET", "L", "5"}), 0);
  EXPECT_EQ(element_named("L").Value, 80);
  EXPECT_EQ(run_dialog({"SET", "CPU", "55"}), 0);
  timers.fire(slot);
  EXPECT_EQ(element_named("CPU").Value, 55);
  EXPECT_EQ(element_named("RAM").Value, 13);
  EXPECT_EQ(element_named("K").Value, 14);

  write_level_file(record(now_ms(CLOCK_REALTIME) - 600, 80, 25));
  timers.fire(slot);
  EXPECT_EQ(element_named("L").Value, 0);
  EXPECT_EQ(element_named("M").Value, 0);

  // A scene's own AUTO elements take the values it sets, whatever the live polling does.
  ScratchDir dir;
  const std::string set = dir.file("set.png"), added = dir.file("added.png");
  ASSERT_EQ(FxRenderScene("ADD,LED,A,0,0,40,40,0,,AUTO\nSET,A,90", 40, 40, set.c_str()), 0);
  ASSERT_EQ(FxRenderScene("ADD,LED,A,0,0,40,40,90,,AUTO", 40, 40, added.c_str()), 0);
  EXPECT_EQ(file_bytes(set), file_bytes(added));
  EXPECT_TRUE(FxLevelPolling());
}

// Polling stops by itself at the first tick without a polled element or in design mode, and
// a later ADD starts it again; without a parent or in design mode an ADD starts nothing.
TEST_F(FxPolling, StartsAndStops) {
  FxParentView = 0;
  run_dialog({"ADD", "VUMETER", "A", "0", "0", "100", "60", "0", "", "AUTO"});
  EXPECT_TRUE(timers.running.empty()) << "no parent";
  FxParentView = 99;
  run_dialog({"SETPARENT", "99", "1", "DESIGN"});
  run_dialog({"ADD", "VUMETER", "B", "0", "0", "100", "60", "0", "", "AUTO"});
  EXPECT_TRUE(timers.running.empty()) << "design mode";
  run_dialog({"SETPARENT", "99", "1", ""});
  run_dialog({"ADD", "VUMETER", "C", "0", "0", "100", "60", "0", "", "AUTO"});
  const int32_t slot = poll_slot();
  ASSERT_NE(slot, 0);
  EXPECT_TRUE(FxLevelPolling());
  run_dialog({"SETPARENT", "99", "1", "DESIGN"});
  timers.fire(slot);
  EXPECT_FALSE(FxLevelPolling());
  EXPECT_TRUE(timers.running.empty());
  EXPECT_EQ(run_dialog({"SET", "C", "42"}), 0);
  EXPECT_EQ(element_named("C").Value, 42) << "polling does not run";

  run_dialog({"SETPARENT", "99", "1", ""});
  run_dialog({"ADD", "VUMETER", "D", "0", "0", "100", "60", "0", "", "AUTO"});
  ASSERT_TRUE(FxLevelPolling());
  for (const char* name : {"A", "B", "C", "D"}) run_dialog({"REMOVE", name});
  timers.fire(poll_slot());
  EXPECT_FALSE(FxLevelPolling());
}

}  // namespace
}  // namespace zrn::fx::test
