// @EVAL and the keyword lists in a packed application.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// OPTION FIELDSEP changes the separator that joins @COMMANDS and @FUNCTIONS.
TEST(LanguageScripts, ListsUseFieldSeparator) {
  const ScriptRun r = run_script("OPTION FIELDSEP,;\n"
                                 "WRITELINE CONSOLE,@SUBSTR(@COMMANDS(),1,12)\n"
                                 "WRITELINE CONSOLE,@SUBSTR(@FUNCTIONS(),1,10)\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "BEEP;BITMAP;\r\n@ABS;@ADDR\r\n");
  EXPECT_EQ(r.err, "");
}

// A text that evaluates itself ends with error 10 on the real main thread's stack, not with a
// crash; calls and user functions inside evaluated texts run as in the script itself.
TEST(LanguageScripts, EvalNestingAndCalls) {
  const ScriptRun r = run_script("%A = @CHR(64)twice(@CHR(64)lower(AB))\n"
                                 "WRITELINE CONSOLE,[@EVAL(%A)]\n"
                                 "%B = @CHR(64)eval(@CHR(37)B)\n"
                                 "WRITELINE CONSOLE,[@EVAL(%B)]\n"
                                 "EXIT\n"
                                 ":TWICE\n"
                                 "EXIT %1%1\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.out, "[abab]\r\n");
  EXPECT_NE(r.err.find("Run time error  10"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zrn::test
