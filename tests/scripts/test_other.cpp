// CLIPBOARD in a packed application (the offscreen toolkit keeps a clipboard of its own).
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// SET replaces the text, APPEND adds a line break and the text (or sets it alone on an empty
// clipboard), CLEAR empties it; OK is left as it was.
TEST(OtherScripts, Clipboard) {
  const ScriptRun r = run_script(
      "CLIPBOARD SET,abc\n"
      "CLIPBOARD APPEND,def\n"
      "WRITELINE CONSOLE,[@CLIPBRD()]\n"
      "CLIPBOARD CLEAR\n"
      "WRITELINE CONSOLE,[@CLIPBRD()]\n"
      "CLIPBOARD APPEND,alone\n"
      "WRITELINE CONSOLE,[@CLIPBRD()]\n"
      "CLIPBOARD set,@UPPER(x)y\n"
      "WRITELINE CONSOLE,[@CLIPBRD()]\n"
      "ANDROID\n"
      "CLIPBOARD SET,z\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[abc\r\ndef]\r\n[]\r\n[alone]\r\n[Xy]\r\n[]\r\n");
}

}  // namespace
}  // namespace zrn::test
