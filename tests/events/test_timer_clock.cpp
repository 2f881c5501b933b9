// With an application object the shared 99 ms clock is a toolkit timer: timer events arise only
// while the interpreter lets the user interface process messages (here WAIT's pump), and the
// clock is stopped once no timer is active.
#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

#include "engine/events/script_timers.h"
#include "tests/events/events_test_util.h"

namespace zrn::test {
namespace {

void pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

TEST(TimerClock, ToolkitTimerDrivesCountdownsDuringPumps) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  set_message_pump(pump);
  const auto start = std::chrono::steady_clock::now();
  bool clock_after = true;
  const EventRun r = run_events(R"(
TIMER START,3,CTDOWN,0.0000023148
TIMER START,1,CHRONO,0.0000011574
WAIT EVENT,10
WRITELINE CONSOLE,@EVENT()
WAIT EVENT,10
WRITELINE CONSOLE,@EVENT()
)",
                                {}, [&] { clock_after = timer_clock_enabled(); });
  const auto took = std::chrono::steady_clock::now() - start;
  set_message_pump(nullptr);
  EXPECT_EQ(r.out, crlf_lines({"TIMER1CHRONO", "TIMER3CTDOWN"}));
  EXPECT_GE(took, std::chrono::milliseconds(200));
  EXPECT_FALSE(clock_after);
}

}  // namespace
}  // namespace zrn::test
