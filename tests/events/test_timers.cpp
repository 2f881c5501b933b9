// The script timers: the step of one cell, the TIMER command's field changes on a test clock,
// and real countdowns firing through WAIT (no application object: WAIT's poll drives them).
#include <chrono>
#include <cmath>

#include "engine/events/script_timers.h"
#include "support/timers.h"
#include "tests/events/events_test_util.h"

namespace zrn::test {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

// The step: a running cell shows its value until due; when due it fires once, stops, and shows
// the value at its due time; a paused or stopped cell does nothing.
TEST(TimerStep, ShownValuesAndFiring) {
  struct Case {
    const char* label;
    TTimerKind kind;
    bool paused;
    double now;  // start 100, due 101
    bool fires;
    double shown;
  } cases[] = {
      {"ctdown.before_due_shows_remaining", TTimerKind::tkCtDown, false, 100.25, false, 0.75},
      {"ctdown.after_due_shows_zero", TTimerKind::tkCtDown, false, 105, true, 0},
      {"chrono.before_due_shows_elapsed", TTimerKind::tkChrono, false, 100.5, false, 0.5},
      {"chrono.after_due_shows_full_span", TTimerKind::tkChrono, false, 101, true, 1},
      {"alarm.before_due_shows_now", TTimerKind::tkAlarm, false, 100.5, false, 100.5},
      {"alarm.after_due_shows_due_time", TTimerKind::tkAlarm, false, 200, true, 101},
      {"paused.frozen", TTimerKind::tkCtDown, true, 200, false, -1},
  };
  for (const Case& c : cases) {
    TTimerCell& cell = TIMERS[3];
    cell = TTimerCell{};
    cell.TimerId = 3;
    cell.Kind = c.kind;
    cell.Paused = c.paused;
    cell.StartTime = 100;
    cell.DueTime = 101;
    cell.Shown = -1;
    std::string event;
    EXPECT_EQ(TIMERSTEP(3, c.now, event), c.fires) << c.label;
    EXPECT_DOUBLE_EQ(cell.Shown, c.shown) << c.label;
    if (c.fires) {
      EXPECT_EQ(event, std::string("TIMER3") + timer_kind_word(c.kind)) << c.label;
      EXPECT_EQ(cell.TimerId, 0u) << c.label;
      EXPECT_FALSE(TIMERSTEP(3, c.now + 1, event)) << c.label << ": fires once";
    }
  }
  TIMERS[3] = TTimerCell{};
}

// ---- TIMER on a test clock ------------------------------------------------------------------
double g_now = 0;
double fake_now() { return g_now; }
// BEEP n moves the test clock n seconds on (the tests below do not need a real BEEP).
void advance_clock(Level& lv) { g_now += static_cast<double>(VALSTR(GETPARAM(lv))) * kSecond; }
constexpr CommandEntry kClockCommands[] = {{'0', advance_clock}};
const HandlerGroup kClockGroup{"clock", kClockCommands, {}};

class TimerCommand : public testing::Test {
 protected:
  void SetUp() override {
    g_now = 45000.75;  // 18:00
    set_timer_now(fake_now);
  }
  void TearDown() override { set_timer_now(nullptr); }

  // Runs the lines and copies timer cell n before the run end stops it.
  TTimerCell run_cell(const std::string& source, int n, int32_t* error = nullptr) {
    TTimerCell cell;
    const EventRun r = run_events(source, {&kClockGroup},
                                  [&] { cell = TIMERS[static_cast<size_t>(n)]; });
    if (error) *error = r.errno_value;
    return cell;
  }
};

// START sets kind, start and due time: an alarm at a time of day today, a countdown or
// chronometer a span from now; a START on a running cell starts it afresh.
TEST_F(TimerCommand, StartSetsDueTimes) {
  TTimerCell c = run_cell("TIMER START,1,ALARM,0.5", 1);
  EXPECT_EQ(c.TimerId, 1u);
  EXPECT_EQ(c.Kind, TTimerKind::tkAlarm);
  EXPECT_DOUBLE_EQ(c.DueTime, 45000.5);  // already past: fires at the next tick
  c = run_cell("TIMER START,4,CTDOWN,0.5\nBEEP 60\nTIMER START,4,chrono,0.25", 4);
  EXPECT_EQ(c.TimerId, 4u);
  EXPECT_EQ(c.Kind, TTimerKind::tkChrono);
  EXPECT_NEAR(c.StartTime, 45000.75 + 60 * kSecond, 1e-9);
  EXPECT_NEAR(c.DueTime - c.StartTime, 0.25, 1e-9);
  EXPECT_FALSE(c.Paused);
}

// A pause delays a countdown by its length and leaves an alarm's due time; only "ON" in
// capitals pauses, any other word resumes.
TEST_F(TimerCommand, PauseAndResume) {
  TTimerCell c = run_cell(
      "TIMER START,2,CTDOWN,0.0416666666666667\nBEEP 600\nTIMER PAUSE,2\nBEEP 600\n"
      "TIMER PAUSE,2,OFF",
      2);
  EXPECT_FALSE(c.Paused);
  EXPECT_DOUBLE_EQ(c.PauseElapsed, 0);
  EXPECT_NEAR(c.DueTime, 45000.75 + 1.0 / 24 + 600 * kSecond, 1e-9);
  EXPECT_NEAR(c.StartTime, 45000.75 + 600 * kSecond, 1e-9);  // elapsed time continues at 600 s

  c = run_cell("TIMER START,2,ALARM,0.8\nTIMER PAUSE,2,ON\nBEEP 600\nTIMER PAUSE,2,x", 2);
  EXPECT_FALSE(c.Paused);
  EXPECT_DOUBLE_EQ(c.DueTime, 45000.8);

  c = run_cell("TIMER START,2,CTDOWN,1\nTIMER PAUSE,2,on", 2);
  EXPECT_FALSE(c.Paused);
  c = run_cell("TIMER START,2,CTDOWN,1\nTIMER PAUSE,2\nBEEP 5\nTIMER PAUSE,2", 2);
  EXPECT_TRUE(c.Paused);
  EXPECT_NEAR(c.PauseElapsed, 0, 1e-12);  // a second PAUSE changes nothing

  c = run_cell("TIMER START,6,CTDOWN,1\nTIMER PAUSE,6\nTIMER STOP,6\nTIMER STOP,6", 6);
  EXPECT_EQ(c.TimerId, 0u);
  EXPECT_FALSE(c.Paused);
}

// Errors of TIMER; a START that fails leaves the timer stopped.
TEST_F(TimerCommand, Errors) {
  struct Case {
    const char* label;
    const char* line;
    int32_t error;
  } cases[] = {
      {"number.above_nine", "TIMER START,10,CTDOWN,1", 14},
      {"number.zero", "TIMER START,0,CTDOWN,1", 14},
      {"number.not_integer", "TIMER START,x,CTDOWN,1", 14},
      {"number.missing", "TIMER STOP", 14},
      {"verb.missing", "TIMER", 14},
      {"verb.assign", "TIMER ASSIGN,1", 14},
      {"verb.unknown", "TIMER RESET,1", 14},
      {"start.no_kind", "TIMER START,1", 2},
      {"start.no_value", "TIMER START,1,CTDOWN", 2},
      {"start.value_not_number", "TIMER START,1,CTDOWN,abc", 2},
      {"start.unknown_kind", "TIMER START,1,WEEKLY,1", 14},
  };
  for (const Case& c : cases) {
    int32_t error = 0;
    const TTimerCell cell = run_cell(std::string("TIMER START,1,CTDOWN,1\n") + c.line, 1, &error);
    EXPECT_EQ(error, c.error) << c.label;
    if (std::string(c.label).rfind("start.", 0) == 0) {
      EXPECT_EQ(cell.TimerId, 0u) << c.label << ": stays stopped";
    }
  }
}

// ---- real countdowns ------------------------------------------------------------------------
// Countdowns of 0.3 s and 0.1 s fire in due order, each once, no earlier than due; timers due
// in the same tick are queued in slot order; the clock stops with the last timer.
TEST(ScriptTimers, CountdownsFireThroughWait) {
  const auto start = std::chrono::steady_clock::now();
  bool clock_after = true;
  const EventRun r = run_events(R"(
TIMER START,1,CTDOWN,0.0000034722
TIMER START,2,CTDOWN,0.0000011574
WAIT EVENT
WRITELINE CONSOLE,@EVENT()
WAIT EVENT
WRITELINE CONSOLE,@EVENT()
TIMER START,5,CTDOWN,0
TIMER START,2,CTDOWN,0
WAIT EVENT
WAIT 0.3
WRITELINE CONSOLE,@EVENT()/@EVENT()/@EVENT()
)",
                                {}, [&] { clock_after = timer_clock_enabled(); });
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, crlf_lines({"TIMER2CTDOWN", "TIMER1CTDOWN", "TIMER2CTDOWN/TIMER5CTDOWN/"}));
  EXPECT_GE(took, std::chrono::milliseconds(300));
  EXPECT_LT(took, std::chrono::seconds(20));
  EXPECT_FALSE(clock_after);
}

// Run end stops every timer: nothing fires into the next run.
TEST(ScriptTimers, RunEndStopsTimers) {
  run_events("TIMER START,1,CTDOWN,0.0000011574");
  EXPECT_FALSE(any_timer_active());
  EXPECT_FALSE(timer_clock_enabled());
  const EventRun r = run_events("WAIT 0.3\nWRITELINE CONSOLE,[@EVENT()]");
  EXPECT_EQ(r.out, "[]\r\n");
}

}  // namespace
}  // namespace zrn::test
