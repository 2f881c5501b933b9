// Number and date functions in a packed application: the system's local time is "now", and an
// arithmetic error is reported by the run like any other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

double now_in(const char* tz) {
  RunOptions o;
  o.env = {{"TZ", tz}};
  const ScriptRun r = run_script("WRITELINE CONSOLE,@DATETIME()\n", o);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return std::strtod(r.out.c_str(), nullptr);
}

// @DATETIME() is the local wall clock: five hours ahead of UTC in a zone at UTC+5, and the day
// number of today.
TEST(ArithScripts, NowIsLocalTime) {
  const double utc = now_in("UTC");
  const double plus5 = now_in("Etc/GMT-5");
  EXPECT_NEAR(plus5 - utc, 5.0 / 24, 30.0 / 86400);
  const double unix_days = static_cast<double>(std::time(nullptr)) / 86400 + 25569;
  EXPECT_NEAR(utc, unix_days, 60.0 / 86400);
}

// A script computing with the functions together, then dividing by zero: error 26 on its line.
TEST(ArithScripts, MixedScriptAndArithmeticError) {
  const ScriptRun r = run_script(
      "%A = @SUM(1,2,3,4)\n"
      "%B = @FDIV(%A,4)\n"
      "WRITELINE CONSOLE,%A %B @FORMAT(%B,6.2) @DATETIME(dddd dd mmmm yyyy,@PROD(%A,3653))\n"
      "%C = @DIV(%A,0)\n"
      "WRITELINE CONSOLE,not reached\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "10 2.5   2.50 Wednesday 05 January 2000\r\n");
  EXPECT_NE(r.err.find("Arithmetic error"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zrn::test
