// Parameter and argument scanners, variable codes, integer conversion and keyword look-up.
#include <map>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

struct Fixture : testing::Test {
  void SetUp() override {
    register_builtin_handlers();
    SCRIPT.clear();
    build_label_index(SCRIPT);
    MAXVARS = 2;
    GLOB_VAR.assign(2, std::string());
    LLEVEL = 1;
    LOC_VAR[1] = std::make_unique<TLocVars>();
    ERRNO = 0;
    OK = true;
  }
  void TearDown() override {
    LOC_VAR[1].reset();
    LLEVEL = 0;
    GLOB_VAR.clear();
    MAXVARS = 0;
  }
  std::vector<std::string> params(const std::string& text) {
    Level lv;
    lv.script = &SCRIPT;
    lv.text = compile_line(text);
    lv.pos = 0;
    std::vector<std::string> out;
    while (lv.pos < lv.text.size()) out.push_back(GETPARAM(lv));
    return out;
  }
};

using Params = std::vector<std::string>;

// GETPARAM splits at commas outside quotes, removes quotes, keeps blanks before a comma and
// never rescans inserted values.
TEST_F(Fixture, GetParamSplitting) {
  current_frame().v[0] = "x,y";
  current_frame().v[9] = "%1\"q";
  struct Case {
    const char* label;
    const char* text;
    Params expected;
  } cases[] = {
      {"blank.before_comma_kept", "a ,  b", {"a ", "b"}},
      {"blank.only_last_param", "x,   ", {"x", " "}},
      {"blank.only_before_comma", "  ,x", {"", "x"}},
      {"quote.comma_inside", "\"a,b\",c", {"a,b", "c"}},
      {"quote.unterminated_runs_to_end", "\"a,b", {"a,b"}},
      {"quote.empty", "\"\",z", {"", "z"}},
      {"var.value_with_comma_is_one_param", "%1,2", {"x,y", "2"}},
      {"var.value_not_rescanned", "%A", {"%1\"q"}},
      {"var.lower_case_reads_frame", "%a-", {"%1\"q-"}},
      {"var.percent_at_end_is_text", "50%", {"50%"}},
      {"var.unknown_code_is_text", "%#", {"%#"}},
      {"var.empty_value_at_start", "%2%3x", {"x"}},
      {"fn.result_not_rescanned", "@UPPER(%1),k", {"X,Y", "k"}},
      {"fn.nested", "@UPPER(@LOWER(X))b", {"Xb"}},
      {"fn.fewer_args_read_leave_rest", "@UPPER(a,b)", {"Ab)"}},
      {"fn.quoted_arg", "@UPPER(\"a,b\")", {"A,B"}},
      {"fn.quoted_var_in_arg_is_text", "@UPPER(x\"%1,\"y),k", {"X%1,Y", "k"}},
      {"fn.nested_fewer_args_read", "@UPPER(@LOWER(a,b))", {"AB)"}},
      {"fn.var_value_in_arg_not_rescanned", "@UPPER(%1%A)", {"X,Y%1\"Q"}},
  };
  for (const Case& c : cases) {
    ERRNO = 0;
    EXPECT_EQ(params(c.text), c.expected) << c.label;
    EXPECT_EQ(ERRNO, 0) << c.label;
  }
}

// Faults found while scanning: each leaves the given error number.
TEST_F(Fixture, ScanErrors) {
  struct Case {
    const char* label;
    std::string text;
    int32_t error;
  } cases[] = {
      {"fn.no_paren", "@UPPER", 8},
      {"fn.paren_last", "@UPPER(", 8},
      {"fn.unclosed", "@UPPER(abc", 24},
      {"fn.unassigned_code", std::string("@_\xc0(1)"), 7},
      {"fn.unknown_name", "@NOSUCH(1)", 7},
      {"fn.pred_not_integer", "@PRED(1.5)", 25},
      {"global.beyond_declared", std::string("%\x85"), 5},
      {"global.two_byte_beyond", std::string("%\xc1\x80"), 5},
      // Regression: a two-byte code cut off by the end of the line was read past the text.
      {"global.lead_byte_at_end", std::string("ab%\xc1"), 5},
  };
  for (const Case& c : cases) {
    ERRNO = 0;
    params(c.text);
    EXPECT_EQ(ERRNO, c.error) << c.label;
  }
}

// Global codes select entries of GLOB_VAR; ASSIGNVAR does not fold case, so %a is global 42.
TEST_F(Fixture, VariableCodes) {
  MAXVARS = 70;
  GLOB_VAR.assign(70, std::string());
  ASSIGNVAR("%B", "frame");
  ASSIGNVAR("%\x80", "g0");
  ASSIGNVAR(std::string("%\xc0\x80"), "g100");
  ASSIGNVAR("%a", "g42");
  EXPECT_EQ(ERRNO, 0);
  EXPECT_EQ(current_frame().v[10], "frame");
  EXPECT_EQ(GLOB_VAR[0], "g0");
  EXPECT_EQ(GLOB_VAR[64], "g100");
  EXPECT_EQ(GLOB_VAR[6], "g42");
  EXPECT_EQ(params(std::string("%\x80/%\xc0\x80/%\x86")), Params{"g0/g100/g42"});
  ASSIGNVAR("%0", "x");
  EXPECT_EQ(ERRNO, 5);
  ERRNO = 0;
  ASSIGNVAR("%\xc1", "x");  // two-byte name cut short
  EXPECT_EQ(ERRNO, 5);
  ERRNO = 0;
  ASSIGNVAR("ELEMENT", "x");  // no dialog showing: silently ignored
  EXPECT_EQ(ERRNO, 0);
}

// TEXTTOINTDEF: the language's grammar, 32-bit range, hexadecimal 32-bit patterns.
TEST(Conversions, TextToIntDef) {
  struct Case {
    const char* label;
    const char* text;
    int32_t expected;
  } cases[] = {
      {"dec.plain", "12", 12},          {"dec.leading_blanks", "  -7", -7},
      {"dec.above_range", "2147483648", 99}, {"hex.sign_bit", "0x80000000", -2147483647 - 1},
      {"hex.all_ones", "$FFFFFFFF", -1}, {"hex.above_32_bits", "$100000000", 99},
      {"bad.empty", "", 99},            {"bad.binary_prefix", "%101", 99},
      {"bad.trailing_blank", "12 ", 99}, {"bad.fraction", "1.5", 99},
  };
  for (const Case& c : cases) EXPECT_EQ(TEXTTOINTDEF(c.text, 99), c.expected) << c.label;
  EXPECT_THROW(TEXTTOINT64("abc"), ConversionError);
  EXPECT_EQ(TEXTTOINT("-2147483648"), -2147483647 - 1);
  EXPECT_THROW(TEXTTOINT("x"), ConversionError);
}

// A keyword is accepted where its first occurrence starts a keyword, prefixes and run-ons
// included; anything else is -1.
TEST(Keywords, PackedLookup) {
  const char* packed = "CREATEADDSETCLEAR";
  struct Case {
    const char* word;
    int expected;
  } cases[] = {{"CREATE", 0}, {"ADD", 1}, {"AD", 1},   {"SETCL", 2}, {"CLEAR", 3},
               {"REATE", -1}, {"", -1},   {"XYZ", -1}, {"TC", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(keyword_index(packed, {1, 7, 10, 13}, c.word), c.expected) << c.word;
}

// PARSE splits at FIELDSEP; a quoted field may hold the separator; missing fields are empty.
TEST(Parse, FieldsIntoTargets) {
  // The quotes reach PARSE inside a variable's value (the scanner removes written ones).
  const RunResult r = run("%C = keep\n%Q = @CHR(34)\n%X = 1 | %Qx|y%Q | 3\n"
                          "PARSE \"%A;%B;;%D;%C\",%X\n"
                          "WRITELINE CONSOLE,[%A][%B][%D][%C]");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[1][x|y][][]\r\n");
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

// A dialog fake: element texts in a map; records that the run end closed it.
struct FakeDialog : ScriptDialog {
  std::map<std::string, std::string> texts{{"EDIT1", "old"}};
  static inline bool closed = false;
  void close() override { closed = true; }
  std::string GETCONTROLTEXT(std::string_view name) override {
    auto it = texts.find(upper_ascii(name));
    return it == texts.end() ? std::string() : it->second;
  }
  bool SETCONTROLTEXT(std::string_view name, const std::string& value) override {
    auto it = texts.find(upper_ascii(name));
    if (it == texts.end()) return false;
    it->second = value;
    return true;
  }
};

// With a dialog showing, names without "%" are element texts: PARSE writes them (error 5 for a
// name no element has), @DLGTEXT reads them, and the run end closes the dialog.
TEST(DialogServicesFake, ElementTextsThroughTheInterface) {
  static constexpr RunHookEntry kHooks[] = {{RunStep::kStartSlots, [] {
                                               DIALOG.push_back(std::make_unique<FakeDialog>());
                                               ACTIVEDLG = 0;
                                               DLGSHOWING = true;
                                             }}};
  register_builtin_handlers();
  install_group(HandlerGroup{"fake-dialog", {}, {}, kHooks});
  SCRIPT = compile("PARSE \"edit1;%A\",new|x\nWRITELINE CONSOLE,@DLGTEXT(EDIT1)/%A\n"
                   "PARSE NOSUCH,y");
  FakeDialog::closed = false;
  testing::internal::CaptureStdout();
  STARTRUN({});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "new/x\r\n");
  EXPECT_EQ(ERRNO, 5);
  EXPECT_EQ(ERRLINE, 3);
  ENDRUN();
  EXPECT_TRUE(FakeDialog::closed);
  EXPECT_TRUE(DIALOG.empty());
  EXPECT_FALSE(DLGSHOWING);
}

// Without the dialog code DIALOG answers that no dialog can exist.
TEST(DialogServicesFake, DialogCommandWithoutDialogCode) {
  EXPECT_EQ(run("DIALOG CREATE,Test").errno_value, 22);
}

// Calls nested deeper than the scanners may recurse are refused with error 10, not a crash.
TEST_F(Fixture, DeeplyNestedCallsAreRefused) {
  std::string text;
  for (int i = 0; i < 1001; ++i) text += "@UPPER(";
  text += "x";
  params(text);
  EXPECT_NE(ERRNO, 0);
}

}  // namespace
}  // namespace zrn::test
