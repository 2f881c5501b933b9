// The interpreter as a real process: control flow, run-time error boxes (their standard-error
// lines), arguments, user functions, the trace file and the French texts.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// Nested IF/ELSIF/ELSE, REPEAT/UNTIL, WHILE/WEND and GOSUB print a known list.
TEST(EngineRun, ControlFlowWritesKnownList) {
  const ScriptRun r = run_script(R"(
%A = 0
REPEAT
  %A = @SUCC(%A)
  IF @EQUAL(%A,2)
    WRITELINE CONSOLE,two
  ELSIF @EQUAL(%A,3)
    GOSUB SUB
  ELSE
    %B = 0
    WHILE @LESS(%B,2)
      %B = @SUCC(%B)
      WRITELINE CONSOLE,%A.%B
    WEND
  END
UNTIL @EQUAL(%A,4)
WRITELINE CONSOLE,done
EXIT
:SUB
WRITELINE CONSOLE,sub
EXIT
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "1.1\r\n1.2\r\ntwo\r\nsub\r\n4.1\r\n4.2\r\ndone\r\n");
  EXPECT_EQ(r.err, "");
}

// The run-time error box (its standard-error line): error and line numbers right-aligned in
// three places, then the error text; numbers above 46 show the header only. Exit code stays 0.
TEST(EngineRun, RunTimeErrorBoxes) {
  struct Case {
    const char* label;
    const char* source;
    const char* err;
  } cases[] = {
      {"label.unknown_in_command",
       "CMD\nEXIT\n:CMD\n\nGOTO NOWHERE\n",
       "Quorvane: Run time error  12\rat line   5\r\nLabel \"NOWHERE\" not found\n"},
      {"error.above_46", "\n\nERROR 99\n", "Quorvane: Run time error  99\rat line   3\n"},
      {"title.changes_box_title", "TITLE My app\nFROB\n",
       "My app: Run time error   1\rat line   2\r\nInvalid Command\n"},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run_script(c.source);
    EXPECT_EQ(r.exit_code, 0) << c.label;
    EXPECT_EQ(r.err, c.err) << c.label;
  }
}

// LANG=fr_FR.UTF-8 selects the French texts.
TEST(EngineRun, FrenchTexts) {
  RunOptions o;
  o.env = {{"LANG", "fr_FR.UTF-8"}};
  const ScriptRun r = run_script("GOTO X\n", o);
  EXPECT_EQ(r.err,
            "Quorvane: Erreur Run time  12\r\xc3\xa0 la ligne   1\r\n"
            "\xc3\x89tiquette \xc2\xab X \xc2\xbb introuvable\n");
}

// %1-%9 come from the real arguments (empty ones skipped, blanks kept, nine at most) while
// @CMDLINE keeps the quoted command line.
TEST(EngineRun, Arguments) {
  RunOptions o;
  o.args = {"a", "", "c d", "e", "f", "g", "h", "i", "j", "k", "l"};
  // Behind the quoted program path (two quotes and %0) the arguments as start-up quoted them.
  const ScriptRun r = run_script("WRITELINE CONSOLE,%1|%2|%3|%9\n"
                                 "WRITELINE CONSOLE,[@CMDLINE(@SUCC(@SUCC(@SUCC(@LEN(%0)))))]\n",
                                 o);
  EXPECT_EQ(r.out, "a|c d|e|k\r\n[ a \"\" \"c d\" e f g h i j k l]\r\n");
}

// A user @function gets its arguments, returns through EXIT, and leaves the caller's frame alone.
TEST(EngineRun, UserFunctionReturnsThroughExit) {
  const ScriptRun r = run_script(R"(
%A = keep
WRITELINE CONSOLE,@TWICE(ab)/%A
EXIT
:TWICE
%A = %1%1
EXIT %A
)");
  EXPECT_EQ(r.out, "abab/keep\r\n");
}

// The trace file: one record per line, byte for byte, owner-only permissions.
TEST(EngineRun, TraceFile) {
  const ScriptRun r = run_script("TRACE trace.txt\nTRACE ON\n%A = 1\nIF @EQUAL(%A,2)\nEND\n"
                                 "TRACE OFF\n%B = 2\n");
  EXPECT_EQ(r.err, "");
  const std::string t = r.read_file("trace.txt");
  EXPECT_EQ(t.substr(0, 32), "3\tOK = true\t%A = 1\n\tResult: \"1\"\n");
  EXPECT_NE(t.find("4\tOK = true\t_G @_L(%A,2)\n\tResult: false\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("TRACE"), std::string::npos);
}

// The error trap: the trapped error's number and line through @ERROR, the run goes on.
TEST(EngineRun, ErrorTrapWithAtError) {
  const ScriptRun r = run_script("OPTION ERRORTRAP,TRAP\nGOTO NOWHERE\nEXIT\n:TRAP\n"
                                 "OPTION ERRORTRAP,\nWRITELINE CONSOLE,@ERROR(EN)\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "12|1\r\n");
}

}  // namespace
}  // namespace zrn::test
