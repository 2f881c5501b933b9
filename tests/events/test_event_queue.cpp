// The event queue on its own: first in, first out; the cross-thread post keeps every text and
// each thread's order; the main thread's post parses handle and mouse items; nothing is queued
// outside a run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/dialog_services.h"
#include "engine/events/event_queue.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

class FakeDialog : public ScriptDialog {
 public:
  explicit FakeDialog(uint64_t handle) : m_handle(handle) {}
  uint64_t window_handle() const override { return m_handle; }

 private:
  uint64_t m_handle;
};

std::vector<std::string> take_all() {
  std::vector<std::string> names;
  std::string name;
  int32_t dialog = 0;
  while (TAKEEVENT(name, dialog)) names.push_back(name);
  return names;
}

// Posts from several threads at once all arrive exactly once, each thread's in its own order.
TEST(EventQueue, ConcurrentPostsKeepEveryTextAndPerThreadOrder) {
  OPENEVENTQUEUE();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &ready] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        const std::string text = "T" + STRVAL(t) + "_" + STRVAL(i);
        POSTEXTEVENT(text.c_str());
      }
    });
  }
  std::vector<int> next(kThreads, 0);
  int seen = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto consume = [&] {
    DRAINEXTEVENTS();
    for (const std::string& name : take_all()) {
      const size_t bar = name.find('_');
      ASSERT_NE(bar, std::string::npos) << name;
      const int t = static_cast<int>(VALSTR(name.substr(1, bar - 1)));
      const int i = static_cast<int>(VALSTR(name.substr(bar + 1)));
      ASSERT_EQ(i, next[static_cast<size_t>(t)]) << "thread " << t << " out of order or duplicated";
      ++next[static_cast<size_t>(t)];
      ++seen;
    }
  };
  while (seen < kThreads * kPerThread && std::chrono::steady_clock::now() < deadline) {
    WAITSIGNAL(50);
    consume();
  }
  for (std::thread& th : threads) th.join();
  consume();
  EXPECT_EQ(seen, kThreads * kPerThread);
  CLOSEEVENTQUEUE();
}

// A post from another thread ends the main thread's wait early.
TEST(EventQueue, PostFromWorkerWakesTheWait) {
  OPENEVENTQUEUE();
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    POSTEXTEVENT("VOICEDONE");
  });
  const auto start = std::chrono::steady_clock::now();
  while (EVENTBUF.empty()) {
    WAITSIGNAL(60000);
    DRAINEXTEVENTS();
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  }
  worker.join();
  std::string name;
  int32_t dialog = -1;
  ASSERT_TRUE(TAKEEVENT(name, dialog));
  EXPECT_EQ(name, "VOICEDONE");
  EXPECT_EQ(dialog, 0);
  CLOSEEVENTQUEUE();
}

// The main thread's post: name | handle of a dialog | button | x | y.
TEST(EventQueue, PostedTextGrammar) {
  OPENEVENTQUEUE();
  DIALOG.clear();
  DIALOG.push_back(std::make_unique<FakeDialog>(1000));
  DIALOG.push_back(std::make_unique<FakeDialog>(0x7fff00001234ULL));
  struct Case {
    const char* label;
    const char* text;
    const char* name;
    int32_t dialog;
    const char* button;  // expected MOUSEBUTTON afterwards
    int32_t x, y;
  } cases[] = {
      {"grammar.name_only", "VOICEDONE", "VOICEDONE", 0, "keep", 1, 2},
      {"grammar.empty", "", "", 0, "keep", 1, 2},
      {"grammar.second_dialog_full_width", "CLICK|140733193392692", "CLICK", 1, "keep", 1, 2},
      {"grammar.unknown_handle", "X|999", "X", 0, "keep", 1, 2},
      {"grammar.invalid_handle", "X|abc", "X", 0, "keep", 1, 2},
      {"grammar.mouse_items", "M|0|RIGHT|10|20", "M", 0, "RIGHT", 10, 20},
      {"grammar.mouse_missing_items", "M|1000|LEFT", "M", 0, "LEFT", 0, 0},
      {"grammar.nothing_trimmed", " A |1000| B |x|7", " A ", 0, " B ", 0, 7},
  };
  for (const Case& c : cases) {
    MOUSEBUTTON = "keep";
    MOUSEX = 1;
    MOUSEY = 2;
    POSTEXTEVENT(c.text);
    ASSERT_EQ(EVENTBUF.size(), 1u) << c.label;
    EXPECT_EQ(EVENTBUF.front().name, c.name) << c.label;
    EXPECT_EQ(EVENTBUF.front().dialog, c.dialog) << c.label;
    EXPECT_EQ(MOUSEBUTTON, c.button) << c.label;
    EXPECT_EQ(MOUSEX, c.x) << c.label;
    EXPECT_EQ(MOUSEY, c.y) << c.label;
    CLEAREVENTS();
  }
  DIALOG.clear();
  CLOSEEVENTQUEUE();
}

// Outside a run the queue does not exist: events are dropped, also those posted from a worker
// during the previous run, which never reach the next one.
TEST(EventQueue, NothingQueuedOutsideARun) {
  OPENEVENTQUEUE();
  ADDEVENT("KEPT", 0, 0, 0);
  std::thread([] { POSTEXTEVENT("LATE"); }).join();
  CLOSEEVENTQUEUE();
  EXPECT_TRUE(EVENTBUF.empty());
  ADDEVENT("AFTER_END", 0, 0, 0);
  POSTEXTEVENT("AFTER_END_POST");
  EXPECT_TRUE(EVENTBUF.empty());
  OPENEVENTQUEUE();
  DRAINEXTEVENTS();
  EXPECT_TRUE(EVENTBUF.empty());
  CLOSEEVENTQUEUE();
}

}  // namespace
}  // namespace zrn
