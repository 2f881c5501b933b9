// The text @functions in a packed application: NUL and other raw bytes survive the functions
// and reach the output unchanged.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

using namespace std::string_literals;

// Raw bytes made by @FILL Z and @BINARY pass through cutting, replacing, encoding and output.
TEST(StringScripts, RawBytesSurvive) {
  const ScriptRun r = run_script(
      "%Z = @FILL(2,,Z)\n"
      "WRITELINE CONSOLE,[a%Zb@BINARY(WORD,258)][@SUBSTR(x%Zy,2,3)][@STRREP(a%Zb,B,c)]\n"
      "WRITELINE CONSOLE,[@URLENCODE(%Z)][@LEN(@STRINS(%Z,2,%Z),B)][@POS(y,x%Zy)]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[a\0\0b\x02\x01][\0\0][a\0\0c]\r\n[%00%00][4][4]\r\n"s);
  EXPECT_EQ(r.err, "");
}

// A width from the script that no memory could hold is a run-time error box, and the process
// ends normally.
TEST(StringScripts, HugeFillIsAnError) {
  const ScriptRun r = run_script("WRITELINE CONSOLE,@FILL(2147483647,x,R)\nWRITELINE CONSOLE,after\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.err.find("Run time error  29"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("after"), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
