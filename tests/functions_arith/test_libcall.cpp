// @LIB against a library of known functions loaded with LOADLIB: typing of the arguments by
// prefix or by look, the result types, the twelve-argument limit and the error numbers.
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

const std::string kLoad = std::string("LOADLIB ") + ZRN_LIBCALL_FIXTURE + "\n";

using Row = ExprRow;

void check(const Row& row) { check_expr(row, kLoad); }

// How each argument is passed: by prefix, or as an integer, a truth value or a text by its look.
TEST(LibCall, ArgumentTypes) {
  const Row rows[] = {
      {"int.by_look", "@LIB(zlc,echo,INT,42)", "42", 0},
      {"int.hex_by_look", "@LIB(zlc,echo,INT,$10)", "16", 0},
      {"int.negative_is_64_bit", "@LIB(zlc,echo,INT,-1)", "-1", 0},
      {"bool.true_by_look", "@LIB(zlc,echo,INT,TRUE)", "1", 0},
      {"bool.false_any_case", "@LIB(zlc,echo,INT,fAlSe)", "0", 0},
      {"str.by_look", "@LIB(zlc,echo_text,STR,hello)", "hello", 0},
      {"int.prefix_not_a_number", "@LIB(zlc,echo,INT,INT:x)", "0", 0},
      {"dword.prefix", "@LIB(zlc,echo,INT,dword:7)", "7", 0},
      {"int.prefix_octal", "@LIB(zlc,echo,INT,INT:&17)", "15", 0},
      {"dword.prefix_octal", "@LIB(zlc,echo,INT,DWORD:&10)", "8", 0},
      {"bool.prefix_zero_is_true", "@LIB(zlc,echo,INT,BOOL:0)", "1", 0},
      {"bool.prefix_empty_is_false", "@LIB(zlc,echo,INT,BOOL:)", "0", 0},
      {"str.prefix_empty_text", "@LIB(zlc,text_length,INT,STR:)", "0", 0},
      {"str.prefix_number_as_text", "@LIB(zlc,text_length,INT,STR:12345)", "5", 0},
      {"astr.prefix", "@LIB(zlc,echo_text,STR,ASTR:abc)", "abc", 0},
      {"nil.prefix", "@LIB(zlc,echo,INT,NIL:5)", "0", 0},
      {"unknown.prefix_passes_zero", "@LIB(zlc,echo,INT,C:\\x)", "0", 0},
      {"variadic.callee", "@LIB(zlc,sum_var,INT,3,10,20,30)", "60", 0},
  };
  for (const Row& row : rows) check(row);
}

// The returned word as text: INT signs a 32-bit word as 32 bits, BOOL and the texts; any prefix
// of a result type that first occurs at its start selects it; NIL or no type ignores the word.
TEST(LibCall, ResultTypes) {
  const Row rows[] = {
      {"int.32_bit_all_ones", "@LIB(zlc,echo,INT,4294967295)", "-1", 0},
      {"int.above_32_bits", "@LIB(zlc,echo,INT,4294967296)", "4294967296", 0},
      {"int.short_form", "@LIB(zlc,zero_args,i)", "7", 0},
      {"int.with_colon", "@LIB(zlc,zero_args,INT:)", "7", 0},
      {"bool.zero", "@LIB(zlc,echo,BOOL,0)", "", 0},
      {"bool.non_zero", "@LIB(zlc,echo,BOOL,4294967296)", "1", 0},
      {"str.short_form", "@LIB(zlc,echo_text,S,abc)", "abc", 0},
      {"str.null_address", "@LIB(zlc,null_text,STR)", "", 0},
      {"astr.to_utf8", "@LIB(zlc,latin1_text,A)", "\xc3\xa9t\xc3\xa9", 0},
      {"astr.null_address", "@LIB(zlc,null_text,ASTR)", "", 0},
      {"default.ignored", "@LIB(zlc,zero_args)", "", 0},
      {"not_at_a_start.ignored", "@LIB(zlc,zero_args,NT)", "", 0},
  };
  for (const Row& row : rows) check(row);
}

// Twelve arguments reach their places; a thirteenth is error 41 and nothing is called.
TEST(LibCall, TwelveArguments) {
  const RunResult r =
      run(kLoad + "WRITELINE CONSOLE,@LIB(zlc,weigh12,NIL,1,2,3,4,5,6,7,8,9,10,11,12)\n"
                  "WRITELINE CONSOLE,@LIB(zlc,weigh12,INT,1,2,3,4,5,6,7,8,9,10,11,12)\n");
  uint64_t h = 0;
  for (uint64_t v = 1; v <= 12; ++v) h = h * 100 + v;
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "\r\n" + std::to_string(static_cast<int64_t>(h)) + "\r\n");
  check({"thirteen", "@LIB(zlc,weigh12,INT,1,2,3,4,5,6,7,8,9,10,11,12,13)", "", 41});
}

// The library is found by its short name whatever the case and extension; a missing function
// is error 38 with OK true, a name not loaded error 40 with OK false; before any LOADLIB and
// after the last FREELIB @LIB is error 42, like too many arguments leaving OK as it was.
TEST(LibCall, LookupAndErrors) {
  check({"name.extension_and_case", "@LIB(Zlc.dll,zero_args,INT)", "7", 0});
  const auto ok_after = [](const std::string& before, const std::string& expr) {
    return run(kLoad + before + "OPTION ERRORTRAP,T\n%X = " + expr + "\n:T\n%O = @OK()\n"
                                "WRITELINE CONSOLE,[%O]\n");
  };
  RunResult r = ok_after("", "@LIB(zlc,no_such_function)");
  EXPECT_EQ(r.out, "[1]\r\n");
  r = run(kLoad + "%X = @LIB(zlc,no_such_function)");
  EXPECT_EQ(r.errno_value, 38);
  r = run(kLoad + "%X = @LIB(other,zero_args)");
  EXPECT_EQ(r.errno_value, 40);
  r = ok_after("", "@LIB(other,zero_args)");
  EXPECT_EQ(r.out, "[]\r\n");
  // A second LOADLIB of the same name fails (OK false); 41 keeps that.
  r = ok_after(kLoad, "@LIB(zlc,echo,INT,1,2,3,4,5,6,7,8,9,10,11,12,13)");
  EXPECT_EQ(r.out, "[]\r\n");
  r = run("%X = @LIB(zlc,zero_args)");
  EXPECT_EQ(r.errno_value, 42);
  r = run(kLoad + "FREELIB zlc\n%X = @LIB(zlc,zero_args)");
  EXPECT_EQ(r.errno_value, 42);
  check({"call.raises", "@LIB(zlc,thrower,INT)", "", 39});
}

// A script hands the library one of its variables by address and reads the variable afterwards.
TEST(LibCall, LibraryWritesIntoAVariable) {
  const RunResult r = run(kLoad + "%A = hello\n"
                                  "%X = @LIB(zlc,upcase,,@ADDR(\"%A\"))\n"
                                  "WRITELINE CONSOLE,[%A][%X]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[HELLO][]\r\n");
}

}  // namespace
}  // namespace zrn::test
