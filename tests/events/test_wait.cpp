// WAIT with times and WAIT EVENT, driven through the interpreter; other threads post while the
// script waits.
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "support/text_helpers.h"
#include "tests/events/events_test_util.h"

namespace zrn::test {
namespace {

using Clock = std::chrono::steady_clock;

// Threads started by the run-start hook (posts made before the run starts are discarded).
std::atomic<bool> g_go{false};
void release_threads() { g_go = true; }
constexpr RunHookEntry kGoHooks[] = {{RunStep::kStartEvents, release_threads}};
const HandlerGroup kGoGroup{"go", {}, {}, kGoHooks};

// Posts `text` from its own thread once the run has started, after `delay`.
std::thread post_later(std::string text, std::chrono::milliseconds delay) {
  return std::thread([text = std::move(text), delay] {
    while (!g_go) std::this_thread::yield();
    std::this_thread::sleep_for(delay);
    POSTEXTEVENT(text.c_str());
  });
}

// WAIT EVENT with a time-out that passes queues "TIMER"; after it the queue is empty.
TEST(Wait, EventTimeoutQueuesTimerThenNothing) {
  const auto start = Clock::now();
  const EventRun r = run_events("WAIT EVENT,0.5\nWRITELINE CONSOLE,[@EVENT()][@EVENT()]");
  const auto took = Clock::now() - start;
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[TIMER][]\r\n");
  EXPECT_GE(took, std::chrono::milliseconds(500));
}

// Timed waits: WAIT 0 is one pass; a negative time counts as 0 (it would otherwise never end);
// a text that is not a number is error 14 after one pass; the last of several times counts.
TEST(Wait, TimesAndTheirErrors) {
  struct Case {
    const char* label;
    const char* line;
    int32_t error;
    int min_ms;
  } cases[] = {
      {"time.zero_one_pass", "WAIT 0", 0, 0},
      {"time.negative_is_zero", "WAIT -5", 0, 0},
      {"time.negative_event_mode_times_out", "WAIT EVENT,-1", 0, 0},
      {"time.fraction", "WAIT 0.2", 0, 200},
      {"time.last_counts", "WAIT 0,0.3", 0, 300},
      {"time.not_a_number", "WAIT abc", 14, 0},
  };
  for (const Case& c : cases) {
    const auto start = Clock::now();
    const EventRun r = run_events(c.line);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(r.errno_value, c.error) << c.label;
    EXPECT_GE(ms, c.min_ms) << c.label;
    EXPECT_LT(ms, 20000) << c.label;
  }
}

// A time beyond the 32-bit millisecond range saturates: it does not wrap to a short wait, so
// the wait below ends on the posted event, not on its time.
TEST(Wait, HugeTimeSaturatesInsteadOfWrapping) {
  g_go = false;
  std::thread t = post_later("DONE", std::chrono::milliseconds(300));
  const EventRun r = run_events("WAIT EVENT,4294967.296\nWRITELINE CONSOLE,@EVENT()", {&kGoGroup});
  t.join();
  EXPECT_EQ(r.out, "DONE\r\n");
}

// WAIT 1 with events arriving does not end early; the events stay queued in order.
TEST(Wait, TimedWaitKeepsArrivingEvents) {
  g_go = false;
  std::thread a = post_later("A", std::chrono::milliseconds(0));
  std::thread b = post_later("B", std::chrono::milliseconds(100));
  const auto start = Clock::now();
  const EventRun r = run_events("WAIT 0.6\nWRITELINE CONSOLE,@EVENT()@EVENT()@EVENT()", {&kGoGroup});
  const auto took = Clock::now() - start;
  a.join();
  b.join();
  EXPECT_EQ(r.out, "AB\r\n");
  EXPECT_GE(took, std::chrono::milliseconds(600));
}

// Four threads post at once while the script waits and takes events one by one: none lost,
// none duplicated, each thread's order kept.
TEST(Wait, ConcurrentPostersWhileScriptWaits) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  g_go = false;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([t] {
      while (!g_go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        const std::string text = "T" + STRVAL(t) + "_" + STRVAL(i) + "|0";
        POSTEXTEVENT(text.c_str());
        if (i % 256 == 0) std::this_thread::yield();
      }
    });
  }
  std::thread last([&posters] {
    for (std::thread& p : posters) p.join();
    POSTEXTEVENT("LAST");
  });
  const EventRun r = run_events(R"(
REPEAT
  WAIT EVENT
  %A = @EVENT()
  WRITELINE CONSOLE,%A
UNTIL @EQUAL(%A,LAST)
)",
                                {&kGoGroup});
  last.join();
  std::vector<int> next(kThreads, 0);
  std::istringstream in(r.out);
  std::string line;
  int seen = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ASSERT_FALSE(ended) << "event after LAST: " << line;
    if (line == "LAST") {
      ended = true;
      continue;
    }
    const size_t bar = line.find('_');
    ASSERT_NE(bar, std::string::npos) << line;
    const size_t t = static_cast<size_t>(VALSTR(line.substr(1, bar - 1)));
    ASSERT_LT(t, next.size()) << line;
    ASSERT_EQ(VALSTR(line.substr(bar + 1)), next[t]) << "lost, duplicated or out of order";
    ++next[t];
    ++seen;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(seen, kThreads * kPerThread);
}

// The sleep rule: WAIT EVENT with an event waiting returns without sleeping when an event was
// taken since the last such WAIT; called again without taking one, it sleeps once, so a loop that
// never takes its event cannot occupy the processor.
std::vector<Clock::time_point> g_marks;
void mark(Level&) { g_marks.push_back(Clock::now()); }
constexpr CommandEntry kMarkCommands[] = {{'0', mark}};  // BEEP records a time
constexpr RunHookEntry kQueueHooks[] = {{RunStep::kStartEvents, [] {
                                           ADDEVENT("A", 0, 0, 0);
                                           ADDEVENT("B", 0, 0, 0);
                                         }}};
const HandlerGroup kMarkGroup{"mark", kMarkCommands, {}, kQueueHooks};

TEST(Wait, SleepRuleWithEventsWaiting) {
  g_marks.clear();
  const EventRun r = run_events(R"(
OPTION SLEEPTIME,1000
%A = @EVENT()
BEEP
WAIT EVENT
BEEP
WAIT EVENT
BEEP
WRITELINE CONSOLE,%A@EVENT()@EVENT()
)",
                                {&kMarkGroup});
  ASSERT_EQ(g_marks.size(), 3u);
  EXPECT_EQ(r.out, "AB\r\n");
  EXPECT_LT(g_marks[1] - g_marks[0], std::chrono::milliseconds(500));
  EXPECT_GE(g_marks[2] - g_marks[1], std::chrono::milliseconds(1000));
}

// Every pass hands the mouse-over tracking to the dialog code while an element holds it.
TEST(Wait, MouseLeaveTrackingWhileAnElementHoldsTheMouse) {
  struct Services : DialogServices {
    int calls = 0;
    void track_mouse_leave() override { ++calls; }
  } services;
  set_dialog_services(&services);
  int element = 0;
  static void* s_element;
  s_element = &element;
  static constexpr RunHookEntry kHooks[] = {
      {RunStep::kStartEvents, [] { MOUSEINCONTROL = s_element; }}};
  const HandlerGroup g{"mouse", {}, {}, kHooks};
  run_events("WAIT 0", {&g});
  EXPECT_EQ(services.calls, 1);
  services.calls = 0;
  run_events("WAIT 0");  // nothing holds the mouse
  EXPECT_EQ(services.calls, 0);
  set_dialog_services(nullptr);
}

}  // namespace
}  // namespace zrn::test
