// @EVAL and the keyword functions, run in-process.
#include <algorithm>
#include <string>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

// @ISCOMMAND and @ISFUNCTION answer "1" or "0" (not empty); names ignore letter case, a
// function's "@" is optional, a command's "@" is not part of its name. Names with "@" are
// quoted so that the scanner does not call them.
TEST(LanguageFunctions, IsCommandIsFunction) {
  const struct {
    const char* label;
    const char* expr;
    const char* out;
  } rows[] = {
      {"command.lower_case", "@ISCOMMAND(list)", "1"},
      {"command.first_and_last", "@ISCOMMAND(BEEP)@ISCOMMAND(android)", "11"},
      {"command.with_at", "@ISCOMMAND(\"@LIST\")", "0"},
      {"command.function_name", "@ISCOMMAND(len)", "0"},
      {"command.empty", "@ISCOMMAND()", "0"},
      {"command.extra_arguments_read", "@ISCOMMAND(list,x,y)", "1"},
      {"function.bare", "@ISFUNCTION(len)", "1"},
      {"function.with_at", "@ISFUNCTION(\"@LEN\")", "1"},
      {"function.first_and_last", "@ISFUNCTION(abs)@ISFUNCTION(reseal)", "11"},
      {"function.command_name", "@ISFUNCTION(PRINT)", "0"},
      {"function.empty", "@ISFUNCTION()", "0"},
      {"function.lone_at", "@ISFUNCTION(\"@\")", "0"},
      {"function.extra_arguments_read", "@ISFUNCTION(len,x)", "1"},
  };
  for (const auto& row : rows) {
    const RunResult r = run(std::string("WRITELINE CONSOLE,[") + row.expr + "]\n");
    EXPECT_EQ(r.errno_value, 0) << row.label;
    EXPECT_EQ(r.out, std::string("[") + row.out + "]\r\n") << row.label;
  }
}

// @COMMANDS and @FUNCTIONS list the tables in order joined by the field separator, the
// unnamed function position left out; arguments are read and dropped.
TEST(LanguageFunctions, Lists) {
  const RunResult r = run("%C = @COMMANDS()\n"
                          "%F = @FUNCTIONS(ignored,@LEN(x))\n"
                          "WRITELINE CONSOLE,%C\n"
                          "WRITELINE CONSOLE,%F\n");
  ASSERT_EQ(r.errno_value, 0);
  const std::string commands = r.out.substr(0, r.out.find("\r\n"));
  const std::string functions = r.out.substr(commands.size() + 2, r.out.size() - commands.size() - 4);
  EXPECT_EQ(commands.rfind("BEEP|BITMAP|", 0), 0u);
  EXPECT_EQ(commands.substr(commands.size() - 13), "DRIVE|ANDROID");
  EXPECT_EQ(std::count(commands.begin(), commands.end(), '|'), 63);
  EXPECT_EQ(functions.rfind("@ABS|@ADDR|", 0), 0u);
  EXPECT_EQ(functions.substr(functions.size() - 14), "|@OPEN|@RESEAL");
  EXPECT_EQ(std::count(functions.begin(), functions.end(), '|'), 147);
  EXPECT_EQ(functions.find("||"), std::string::npos);
}

// @EVAL turns "@name(" of built-in functions into calls, expands variables, removes quotes
// (keeping what they enclose unchanged), and leaves the rest of the caller's line to be scanned
// as before.
TEST(LanguageFunctions, Eval) {
  const struct {
    const char* label;
    const char* text;  // assigned to %T with quotes around it
    const char* out;
    int32_t error;
  } rows[] = {
      {"call.upper", "@upper(abc)", "ABC", 0},
      {"call.two", "@len(xyz)-@len(ab)", "3-2", 0},
      {"call.nested", "@upper(@substr(abcdef,2,3))", "BC", 0},
      {"call.mixed_case_name", "@UpPeR(x)", "X", 0},
      {"call.name_ends_at_digit", "a@len(bc)1", "a21", 0},
      {"plain.text", "just text", "just text", 0},
      {"var.expanded", "<%V>", "<vee>", 0},
      {"var.percent_at_end", "100%", "100%", 0},
      {"var.not_rescanned", "%R", "@len(abc)", 0},
      {"eval.of_eval", "@eval(%R)", "3", 0},
      {"user.function", "@DOUBLE(ab)", "abab", 0},
      {"error.unknown_name", "@nosuchname(1)", "", 7},
      {"error.no_bracket", "@upper", "", 8},
  };
  for (const auto& row : rows) {
    const RunResult r = run(std::string("%V = vee\n%R = @CHR(64)len(abc)\n%T = \"") + row.text +
                            "\"\nWRITELINE CONSOLE,[@EVAL(%T)]\nEXIT\n:DOUBLE\nEXIT %1%1\n");
    EXPECT_EQ(r.errno_value, row.error) << row.label;
    if (row.error == 0) {
      EXPECT_EQ(r.out, std::string("[") + row.out + "]\r\n") << row.label;
    }
  }
}

// Quotes inside the evaluated text protect what they enclose: no expansion, no call, and the
// function name stays in its source form.
TEST(LanguageFunctions, EvalQuotes) {
  const RunResult r = run("%Q = @CHR(34)\n%P = @CHR(37)\n%M = @CHR(64)\n%K = @CHR(44)\n"
                          "%A = %Q%PA%Q|%Q%Mupper(x)%Q|%Mupper(%Qa%Kb%Q)|%Qopen\n"
                          "WRITELINE CONSOLE,[@EVAL(%A)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[%A|@upper(x)|A,B|open]\r\n");
}

// After @EVAL the line goes on: later parameters and calls are still evaluated, and the
// caller's own variables are expanded as usual.
TEST(LanguageFunctions, EvalLeavesLineIntact) {
  const RunResult r = run("%A = @CHR(64)len(abcd)\n"
                          "%B = tail\n"
                          "WRITELINE CONSOLE,[@EVAL(%A)][@UPPER(%B)][@EVAL(%A)]%B\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[4][TAIL][4]tail\r\n");
}

// An evaluated text that evaluates itself stops after 256 nested evaluations with error 10
// instead of running out of stack; the run goes on normally after a trapped error.
TEST(LanguageFunctions, EvalNestingLimit) {
  const RunResult r = run("%B = @CHR(64)eval(@CHR(37)B)\n"
                          "WRITELINE CONSOLE,[@EVAL(%B)]\n");
  EXPECT_EQ(r.errno_value, 10);
  const RunResult t = run("OPTION ERRORTRAP,T\n"
                          "%B = @CHR(64)eval(@CHR(37)B)\n"
                          "%C = @EVAL(%B)\n"
                          ":T\n"
                          "%D = @CHR(64)upper(ok)\n"
                          "WRITELINE CONSOLE,[@EVAL(%D)]\n");
  EXPECT_EQ(t.errno_value, 0);
  EXPECT_EQ(t.out, "[OK]\r\n");
}

}  // namespace
}  // namespace zrn::test
