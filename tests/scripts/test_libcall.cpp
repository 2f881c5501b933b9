// @LIB in a packed application, calling the C library that every process has loaded.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// LOADLIB by the system's library name, then texts and integers through real C functions.
TEST(LibCallScripts, CallsIntoTheCLibrary) {
  const ScriptRun r = run_script(
      "LOADLIB libc.so.6\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]\n"
      "%A = @LIB(LIBC,strlen,INT,hello world)\n"
      "%B = @LIB(libc.dll,abs,INT,-5)\n"
      "%C = @LIB(libc,strchr,STR,STR:key=value,61)\n"
      "WRITELINE CONSOLE,[%A][%B][%C]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[1]\r\n[11][5][=value]\r\n");
}

}  // namespace
}  // namespace zrn::test
