// The @function dispatcher's inline functions, user-defined functions and commands with their
// frames, and the nesting limit.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

std::string eval(const std::string& expr) {
  const RunResult r = run("WRITELINE CONSOLE,[" + expr + "]");
  EXPECT_EQ(r.errno_value, 0) << expr;
  return r.out.substr(0, r.out.size() - 2);
}

// Results of inline functions; each row one expression printed between brackets.
TEST(InlineFunctions, Results) {
  struct Case {
    const char* label;
    const char* expr;
    const char* expected;
  } cases[] = {
      {"hex.minus_one_is_32_bit", "@HEX(-1)", "[FFFFFFFF]"},
      {"hex.digits", "@HEX(255,2)", "[FF]"},
      {"hex.too_many_digits_count_as_zero", "@HEX(10,40)", "[A]"},
      {"hex.default_four", "@HEX(26)", "[001A]"},
      {"hex.64_bit", "@HEX(4294967296)", "[100000000]"},
      {"len.characters", "@LEN(\xc3\xa9t\xc3\xa9)", "[3]"},
      {"len.bytes", "@LEN(\xc3\xa9t\xc3\xa9,b)", "[5]"},
      {"zero.float_zero", "@ZERO(0.0)", "[1]"},
      {"zero.empty", "@ZERO()", "[1]"},
      {"zero.text", "@ZERO(abc)", "[]"},
      {"succ.plus_one", "@SUCC(41)", "[42]"},
      {"succ.wraps_at_64_bits", "@SUCC(9223372036854775807)", "[-9223372036854775808]"},
      {"pred.minus_one", "@PRED(-1)", "[-2]"},
      {"succ.carry_adds_digit", "@SUCC(999)", "[1000]"},
      {"succ.zero", "@SUCC(0)", "[1]"},
      {"succ.leading_zeros", "@SUCC(0099)", "[100]"},
      {"succ.negative", "@SUCC(-1)", "[0]"},
      {"succ.eighteen_digits", "@SUCC(999999999999999999)", "[1000000000000000000]"},
      {"succ.hex", "@SUCC($ff)", "[256]"},
      {"pred.zero", "@PRED(0)", "[-1]"},
      {"pred.borrow_drops_digit", "@PRED(1000)", "[999]"},
      {"pred.ten", "@PRED(10)", "[9]"},
      {"pred.one", "@PRED(1)", "[0]"},
      {"pred.nineteen_digits", "@PRED(1000000000000000000)", "[999999999999999999]"},
      {"upper.accented", "@UPPER(\xc3\xa9t\xc3\xa9)", "[\xc3\x89T\xc3\x89]"},
      {"lower.ascii", "@LOWER(AbC)", "[abc]"},
      {"trim.blanks_and_controls", "@TRIM(@TAB( x ))", "[x]"},
      {"both.one_empty", "@BOTH(a,)", "[]"},
      {"both.both_set", "@BOTH(a,b)", "[1]"},
      {"not.empty", "@NOT()", "[1]"},
      {"null.text", "@NULL(x)", "[]"},
      {"ok.after_success", "@OK()", "[1]"},
      {"fsep.default", "@FSEP()", "[|]"},
      {"ext.without_dot", "@EXT(a/b.tar.gz)", "[gz]"},
      {"name.plain", "@NAME(C:\\dir\\file.txt)", "[file]"},
      {"event.empty_queue", "@EVENT()", "[]"},
      {"alt.markers", "@ALT(x)", "[\x1f\xfcx\x1f\xfd]"},
      {"chr.code_point", "@CHR(233)", "[\xc3\xa9]"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.label;
}

// @CMDLINE cuts the quoted command line by bytes; @EVENT takes events oldest first.
TEST(InlineFunctions, CommandLineAndEvents) {
  COMMANDLINE = "\"/bin/app\" a \"b c\"";
  EXPECT_EQ(eval("@CMDLINE(12)"), "[a \"b c\"]");
  EXPECT_EQ(eval("@CMDLINE(2,5)"), "[/bin]");
  register_builtin_handlers();
  SCRIPT = compile("WRITELINE CONSOLE,@EVENT()/@EVENT(D)/@EVENT()");
  testing::internal::CaptureStdout();
  // Events queued before the first line runs (the run start empties the queue, so queue them
  // from a hook that runs after it).
  static constexpr RunHookEntry kHooks[] = {{RunStep::kStartEvents, [] {
                                               ADDEVENT("FIRST", 0, 1, 2);
                                               ADDEVENT("SECOND", 3, 0, 0);
                                             }}};
  install_group(HandlerGroup{"events", {}, {}, kHooks});
  STARTRUN({});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "FIRST/SECOND|3/\r\n");
  ENDRUN();
}

// Dialog functions answer error 22 while no dialog exists; MCI is refused.
TEST(InlineFunctions, NoDialogAndRefusals) {
  struct Case {
    const char* expr;
    int32_t error;
  } cases[] = {{"@DLGTEXT(x)", 22}, {"@FOCUS()", 22}, {"@DDEITEM()", 22},
               {"@MCI(play)", 14},  {"@MCI()", 11},   {"@FILEDLG()", 22}};
  for (const Case& c : cases) {
    const RunResult r = run("%A = " + std::string(c.expr));
    EXPECT_EQ(r.errno_value, c.error) << c.expr;
  }
}

// User functions get their arguments as %1-%9 then %A..., return the EXIT value, and an error
// inside stays pending in the calling line (reported at the failing inner line).
TEST(UserFunctions, ArgumentsExitAndErrors) {
  const RunResult r = run(R"(
%X = outer
WRITELINE CONSOLE,@SUM3(1,2,3,4,5,6,7,8,9,a,b,c)/%X
WRITELINE CONSOLE,[@NOEXIT()]
%Y = @FAIL()
WRITELINE CONSOLE,never
:SUM3
%X = inner
EXIT %1%9%A%C%D
:FAIL
GOTO NOWHERE
:NOEXIT
%Z = 1
)");
  EXPECT_EQ(r.out, "19ac/outer\r\n[]\r\n");
  EXPECT_EQ(r.errno_value, 12);
  EXPECT_EQ(r.error_line, 11);
}

// A call left open by a comma at the end of the line is error 24, also for readers of all
// remaining arguments (regression: a user function call such as this one never returned).
TEST(UserFunctions, TrailingCommaAtLineEndIsUnclosed) {
  const RunResult r = run(R"(
WRITELINE CONSOLE,@ID(a,
:ID
EXIT %1
)");
  EXPECT_EQ(r.errno_value, 24);
  const RunResult one = run("%A = @UPPER(a,\nWRITELINE CONSOLE,%A\n");
  EXPECT_EQ(one.errno_value, 0) << "a reader of one argument stops at the comma";
  EXPECT_EQ(one.out, "A\r\n");
}

// User commands receive nine parameters evaluated in the caller's frame; EXIT's value is
// discarded; an error inside reports the inner line; the 257th level is error 10.
TEST(UserCommands, FramesAndLimits) {
  const RunResult r = run(R"(
%A = a
SHOW %A,2,3,4,5,6,7,8,9,10,11,12
WRITELINE CONSOLE,%A
DEEP
:SHOW
WRITELINE CONSOLE,%1%9[%A]
SHIFT
WRITELINE CONSOLE,%1%8%9.
EXIT ignored
:DEEP
DEEP
)");
  EXPECT_EQ(r.out, "a9[]\r\n29.\r\na\r\n");
  EXPECT_EQ(r.errno_value, 10);
  EXPECT_EQ(r.error_line, 12);
}

// %1-%9 come from the process arguments: empty ones skipped, blanks kept, only nine kept.
TEST(RunStart, ArgumentsFillFirstFrame) {
  const RunResult r = run("WRITELINE CONSOLE,%1|%2|%3|%4|%9",
                          {"a", "", "c d", "e", "f", "g", "h", "i", "j", "k"});
  EXPECT_EQ(r.out, "a|c d|e|f|k\r\n");
}

// The globals count of the declaration line is clamped to 0..4096; the last declaration wins.
TEST(RunStart, GlobalsDeclaration) {
  struct Case {
    const char* label;
    const char* decl;
    int32_t expected;
  } cases[] = {{"count.zero", ": @0", 0},         {"count.plain", ": @12", 12},
               {"count.negative", ": @-5", 0},    {"count.huge", ": @99999999", 4096},
               {"count.not_declaration", ": x@5", 0}};
  for (const Case& c : cases) {
    register_builtin_handlers();
    SCRIPT = compile(std::string(c.decl) + "\nEXIT");
    STARTRUN({});
    EXPECT_EQ(MAXVARS, c.expected) << c.label;
    EXPECT_EQ(GLOB_VAR.size(), static_cast<size_t>(c.expected)) << c.label;
    ENDRUN();
  }
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

// @FILE answers the first matching entry as a list item, empty when nothing matches;
// @SHORTNAME gives an existing name back unchanged.
TEST(InlineFunctions, FileEntries) {
  const std::string dir = testing::TempDir() + "zrn-file-fn-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/data.txt") << "x";
  const std::string found = eval("@FILE(" + dir + "/*.txt)");
  EXPECT_NE(found.find("data.txt"), std::string::npos) << found;
  EXPECT_EQ(eval("@FILE(" + dir + "/*.none)"), "[]");
  EXPECT_EQ(eval("@SHORTNAME(" + dir + "/data.txt)"), "[" + dir + "/data.txt]");
  EXPECT_EQ(eval("@SHORTNAME(" + dir + "/missing.txt)"), "[]");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zrn::test
