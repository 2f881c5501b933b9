// Timers, WAIT and OPTION in a real process: a countdown ends WAIT EVENT before its time-out and
// shows in the trace, a time-out queues TIMER, and OPTION's separators reach @EVENT and @FADD.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

TEST(EventsRun, TimerWaitTraceAndSeparators) {
  const ScriptRun r = run_script(R"(
TRACE trace.txt
TRACE ON
TIMER START,1,CTDOWN,0.0000023148
WAIT EVENT,10
TRACE OFF
OPTION FIELDSEP,;
WRITELINE CONSOLE,@EVENT(D)
WAIT EVENT,0.2
WRITELINE CONSOLE,[@EVENT()][@EVENT()]
OPTION DECIMALSEP,","
WRITELINE CONSOLE,@FADD(1,"0,5")
OPTION DECIMALSEP
WRITELINE CONSOLE,@FADD(1,0.5)
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "TIMER1CTDOWN;0\r\n[TIMER][]\r\n1,5\r\n1.5\r\n");
  EXPECT_NE(r.read_file("trace.txt").find("\tEvent: TIMER1CTDOWN\n"), std::string::npos)
      << r.read_file("trace.txt");
}

}  // namespace
}  // namespace zrn::test
