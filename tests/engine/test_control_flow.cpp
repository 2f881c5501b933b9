// Control flow of the interpreter loop, checked through what scripts print.
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

// Nested IF/ELSIF/ELSE, REPEAT/UNTIL, WHILE/WEND and GOSUB produce the expected sequence.
TEST(ControlFlow, NestedStructuresWriteKnownList) {
  const RunResult r = run(R"(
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
IF @EQUAL(1,0)
  WRITELINE CONSOLE,never
END
WRITELINE CONSOLE,sub
EXIT
)");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, crlf_lines({"1.1", "1.2", "two", "sub", "4.1", "4.2", "done"}));
}

// Error numbers and lines of control-flow faults; each row one small script.
TEST(ControlFlow, FaultsGiveTheirErrorAndLine) {
  struct Case {
    const char* label;
    const char* source;
    int32_t error;
    int32_t line;
  } cases[] = {
      {"if.missing_end", "IF 1\nIF\nWRITELINE CONSOLE,x", 9, 2},
      {"else.missing_end", "IF 1\nELSE\n", 9, 2},
      {"until.without_repeat", "UNTIL 1", 15, 1},
      {"wend.without_while", "\nWEND", 35, 2},
      {"while.without_wend", "WHILE\n%A = 1", 34, 1},
      {"goto.missing_label", "\nGOTO NOWHERE", 12, 2},
      {"gosub.alternative_not_used", ":L\nGOSUB NOWHERE,L", 12, 2},
      {"goto.missing_param", "GOTO", 2, 1},
      {"assign.without_equals", "%A 5", 6, 1},
      {"command.unknown_word", "FROBNICATE", 1, 1},
      {"command.print_has_no_handler", "PRINT x", 1, 1},
      {"error.above_46", "\n\nERROR 99", 99, 3},
      {"error.non_numeric", "ERROR x", 14, 1},
      {"repeat.sixteen_open", "REPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\n"
                              "REPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT\nREPEAT",
       10, 16},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.source);
    EXPECT_EQ(r.errno_value, c.error) << c.label;
    EXPECT_EQ(r.error_line, c.line) << c.label;
  }
}

// GOTO falls back to its alternative label; labels are matched ignoring case, first one wins,
// and names are kept to 64 characters.
TEST(ControlFlow, LabelLookup) {
  const std::string long_name(70, 'L');
  const std::string prefix(64, 'L');
  const RunResult r = run("GOTO NOWHERE,second\n:SECOND\nWRITELINE CONSOLE,a\nGOTO dup\n"
                          ":DUP\nWRITELINE CONSOLE,first\nGOTO " + prefix + "\n:DUP\n"
                          "WRITELINE CONSOLE,second\n:" + long_name + "\nGOTO " + long_name);
  EXPECT_EQ(r.out, crlf_lines({"a", "first"}));
  EXPECT_EQ(r.errno_value, 12);
  EXPECT_EQ(r.errstr, long_name);
}

// A GOSUB whose subroutine opens loops and EXITs restores the loop depth saved at the call;
// EXIT outside a GOSUB ends the level; STOP ends every level.
TEST(ControlFlow, GosubExitAndStop) {
  const RunResult r = run(R"(
REPEAT
  GOSUB SUB
  WRITELINE CONSOLE,back
UNTIL 1
CMD
WRITELINE CONSOLE,never
:SUB
REPEAT
WHILE 1
EXIT
:CMD
STOP
)");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, crlf_lines({"back"}));
}

// The 16th nested GOSUB is error 10 at the GOSUB line. With a trap the error is caught and
// later GOSUBs must still stay inside the 16-entry stack (regression: the check was "= 16").
TEST(ControlFlow, GosubDepthIsBoundedEvenWhenTrapped) {
  const std::string body = "%C = 0\n:TOP\n%C = @SUCC(%C)\nIF @GREATER(%C,20)\n"
                           "WRITELINE CONSOLE,%C\nSTOP\nEND\nGOSUB TOP\n";
  const RunResult untrapped = run(body);
  EXPECT_EQ(untrapped.errno_value, 10);
  EXPECT_EQ(untrapped.error_line, 8);
  EXPECT_EQ(untrapped.out, "");
  const RunResult trapped = run("OPTION ERRORTRAP,TRAP\n" + body + ":TRAP\nGOTO TOP\n");
  EXPECT_EQ(trapped.errno_value, 0);
  EXPECT_EQ(trapped.out, "21\r\n");
  EXPECT_EQ(TERRNO, 10);
  EXPECT_EQ(TERRLINE, 8);
}

}  // namespace
}  // namespace zrn::test
