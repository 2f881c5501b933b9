// The window command and functions in a packed application without dialogs: nothing of the
// runtime's own is found, so verbs report failure and functions answer empty texts.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// Lookups find nothing; verbs leave OK false; the temporary folder has no trailing "/"; a verb
// at no verb's position stops the script with error 14.
TEST(WindowScripts, NothingToFindWithoutDialogs) {
  const ScriptRun r = run_script(
      "WRITELINE CONSOLE,[@WINEXISTS(0)][@WINTEXT(Main)][@WINCLASS(#TZRNDialog)][@WINACTIVE(IC)]\n"
      "WINDOW HIDE,0\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z][@WINPOS(0,LTWH)][@WINDIR(SYSTEM)][@SENDMSG(0,1024,1,2)]\n"
      "WRITELINE CONSOLE,[@WINDIR(TEMP)]\n"
      "WINDOW ON,0\n"
      "WRITELINE CONSOLE,not reached\n",
      [] {
        RunOptions o;
        o.env = {{"TMPDIR", "/tmp/"}};
        return o;
      }());
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[][][][]\r\n[][][][0]\r\n[/tmp]\r\n") << r.err;
  EXPECT_NE(r.err.find("Invalid parameter to command"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zrn::test
