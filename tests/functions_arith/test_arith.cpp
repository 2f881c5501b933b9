// The number @functions and the comparisons as scripts use them, run in-process: one expression
// per row, printed between brackets, or the error number it sets.
#include "crypto/random.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

using Row = ExprRow;

void check(const Row& row) { check_expr(row); }

// Integers are signed 64-bit; @DIFF, @PROD and @SUM wrap modulo 2^64, @DIV truncates toward
// zero, @MOD takes the sign of a, and dividing by -1 is defined for the smallest value too.
TEST(IntegerFunctions, Results) {
  const Row rows[] = {
      {"abs.negative", "@ABS(-5)", "5", 0},
      {"abs.positive_as_written", "@ABS(+5)", "+5", 0},
      {"abs.leading_zeros_as_written", "@ABS(007)", "007", 0},
      {"abs.hex_negative", "@ABS(-$10)", "16", 0},
      {"abs.smallest_wraps", "@ABS(-9223372036854775808)", "-9223372036854775808", 0},
      {"abs.not_a_number", "@ABS(x)", "", 25},
      {"div.truncates", "@DIV(7,-2)", "-3", 0},
      {"div.truncates_negative", "@DIV(-7,2)", "-3", 0},
      {"div.by_minus_one", "@DIV(5,-1)", "-5", 0},
      {"div.smallest_by_minus_one", "@DIV(-9223372036854775808,-1)", "-9223372036854775808", 0},
      {"div.by_zero", "@DIV(5,0)", "", 26},
      {"mod.sign_of_a", "@MOD(-7,2)", "-1", 0},
      {"mod.sign_of_a_positive", "@MOD(7,-2)", "1", 0},
      {"mod.smallest_by_minus_one", "@MOD(-9223372036854775808,-1)", "0", 0},
      {"mod.by_zero", "@MOD(5,0)", "", 26},
      {"diff.plain", "@DIFF(3,10)", "-7", 0},
      {"diff.wraps", "@DIFF(-9223372036854775808,1)", "9223372036854775807", 0},
      {"diff.hex", "@DIFF($10,1)", "15", 0},
      {"prod.wraps", "@PROD(9223372036854775807,2)", "-2", 0},
      {"prod.wraps_to_zero", "@PROD(4294967296,4294967296)", "0", 0},
      {"prod.empty_argument", "@PROD(2,)", "", 25},
      {"diff.out_of_range", "@DIFF(9223372036854775808,1)", "", 25},
      {"diff.float_text", "@DIFF(1.5,1)", "", 25},
      {"sum.plain", "@SUM(1,2,3)", "6", 0},
      {"sum.wraps", "@SUM(9223372036854775807,1)", "-9223372036854775808", 0},
      {"sum.bad_first_counts_as_zero", "@SUM(x,2)][@OK()", "2][", 0},
      {"sum.good_first_sets_ok", "@SUM(1,2)][@OK()", "3][1", 0},
      {"sum.bad_later_argument", "@SUM(1,x,3)", "", 25},
      // The empty argument ends the list: what follows it stays in the line as plain text.
      {"sum.stops_at_empty", "@SUM(1,2,,40)", "340)", 0},
      {"max.single", "@MAX(5)", "5", 0},
      {"max.largest", "@MAX(3,-2,7)", "7", 0},
      {"min.smallest", "@MIN(3,-2,7)", "-2", 0},
  };
  for (const Row& row : rows) check(row);
}

// Floats are read by the strict parser and written by the language's formatters; a non-finite
// result is an arithmetic error, an argument that is no number a non-numeric value.
TEST(FloatFunctions, Results) {
  const Row rows[] = {
      {"fadd.fifteen_digits", "@FADD(0.1,0.2)", "0.3", 0},
      {"fsub.plain", "@FSUB(1,0.25)", "0.75", 0},
      {"fmul.plain", "@FMUL(1.5,-2)", "-3", 0},
      {"fdiv.third", "@FDIV(1,3)", "0.333333333333333", 0},
      {"fdiv.large", "@FDIV(1e20,3)", "3.33333333333333E019", 0},
      {"fdiv.by_zero", "@FDIV(1,0)", "", 26},
      {"fdiv.zero_by_zero", "@FDIV(0,0)", "", 26},
      {"fmul.overflow", "@FMUL(1e308,10)", "", 26},
      {"fadd.empty_argument", "@FADD(1,)", "", 25},
      {"fadd.hex_refused", "@FADD(0x10,1)", "", 25},
      {"fint.truncates", "@FINT(-2.7)", "-2", 0},
      {"frac.keeps_sign", "@FRAC(-2.75)", "-0.75", 0},
      {"fabs.plain", "@FABS(-1.5)", "1.5", 0},
      {"fsqt.two", "@FSQT(2)", "1.4142135623731", 0},
      {"fsqt.negative", "@FSQT(-1)", "", 26},
      {"fsqt.not_a_number", "@FSQT(x)", "", 25},
      {"fln.one", "@FLN(1)", "0", 0},
      {"fln.zero", "@FLN(0)", "", 26},
      {"fexp.one", "@FEXP(1)", "2.71828182845905", 0},
      {"fexp.overflow", "@FEXP(1000)", "", 26},
      {"fatn.one", "@FATN(1)", "0.785398163397448", 0},
      {"fcos.zero", "@FCOS(0)", "1", 0},
      {"fsin.zero", "@FSIN(0)", "0", 0},
      {"fround.half_up", "@FROUND(2.5,0)", "3", 0},
      {"fround.exact_expansion_below_half", "@FROUND(1.005,2)", "1.00", 0},
      {"fround.exact_expansion_half", "@FROUND(0.125,2)", "0.13", 0},
      {"fround.negative_to_zero", "@FROUND(-0.004,2)", "0.00", 0},
      {"fround.decimals_not_a_number", "@FROUND(3.7,x)", "4", 0},
      {"fround.decimals_above_18", "@FROUND(1234.5,25)", "1234.50", 0},
      {"fround.negative_decimals", "@FROUND(1,-1)", "", 26},
      {"fround.not_a_number", "@FROUND(x,2)", "", 25},
      {"format.width_and_decimals", "@FORMAT(3.14159,8.3)", "   3.142", 0},
      {"format.left_aligned", "@FORMAT(3.14159,-8.3)", "3.142   ", 0},
      {"format.empty_spec", "@FORMAT(3.14159,)", "3.14", 0},
      {"format.lone_point", "@FORMAT(2.5,.)", "3", 0},
      {"format.bad_spec", "@FORMAT(1,5x)", "", 13},
      {"format.width_too_large", "@FORMAT(1,1000001)", "", 13},
      {"format.not_a_number", "@FORMAT(x,5)", "", 25},
      {"numeric.float", "@NUMERIC(1.5)", "1", 0},
      {"numeric.exponent", "@NUMERIC(1e5)", "1", 0},
      {"numeric.word", "@NUMERIC(abc)", "", 0},
      {"numeric.empty", "@NUMERIC()", "", 0},
      {"numeric.infinite", "@NUMERIC(1e400)", "", 0},
      {"numeric.lone_sign", "@NUMERIC(-)", "", 0},
  };
  for (const Row& row : rows) check(row);
}

// A width of a million blanks is accepted and made, not refused.
TEST(FloatFunctions, LargestFormatWidth) {
  const RunResult r = run("%A = @FORMAT(1,1000000)\nWRITELINE CONSOLE,@LEN(%A)");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "1000000\r\n");
}

// Two numbers compare as numbers (as doubles), anything else as texts: ASCII case ignored
// unless EXACT, and then the digit 1 sorts before the digit 9.
TEST(Comparisons, NumbersAndTexts) {
  const Row rows[] = {
      {"equal.numeric_forms", "@EQUAL(1.0,1)", "1", 0},
      {"equal.exponent", "@EQUAL(1e2,100)", "1", 0},
      {"equal.signed_zero", "@EQUAL(-0,0)", "1", 0},
      {"equal.as_doubles", "@EQUAL(9007199254740993,9007199254740992)", "1", 0},
      {"equal.case_ignored", "@EQUAL(abc,ABC)", "1", 0},
      {"equal.exact", "@EQUAL(abc,ABC,EXACT)", "", 0},
      {"equal.exact_any_case", "@EQUAL(abc,ABC,exact)", "", 0},
      {"equal.exact_no_effect_on_numbers", "@EQUAL(1.0,1,EXACT)", "1", 0},
      {"equal.both_empty", "@EQUAL(,)", "1", 0},
      {"greater.numeric", "@GREATER(10,9)", "1", 0},
      {"greater.negative_numbers", "@GREATER(-10,-9)", "", 0},
      {"greater.text_against_number", "@GREATER(10,9a)", "", 0},
      {"less.text_against_number", "@LESS(10,9a)", "1", 0},
      {"less.empty_before_text", "@LESS(,a)", "1", 0},
      {"less.prefix", "@LESS(ab,abc)", "1", 0},
      {"greater.case_ignored", "@GREATER(b,A)", "1", 0},
      {"less.exact_upper_first", "@LESS(B,a,EXACT)", "1", 0},
      {"unequal.numbers", "@UNEQUAL(2,2.5)", "1", 0},
      {"unequal.same", "@UNEQUAL(x,X)", "", 0},
  };
  for (const Row& row : rows) check(row);
}

// @RANDOM draws from the run's seed, which the RANDOM command sets: the same seed gives the same
// values. Ranges above 2^31 take two draws.
TEST(Random, SeededDraws) {
  uint32_t seed = 42;
  const uint32_t a = LCGRANDOM(seed, 1000);
  const uint32_t b = LCGRANDOM(seed, 5);
  const uint64_t hi = LCGRANDOM(seed, 2147483647u), lo = LCGRANDOM(seed, 2147483647u);
  const uint64_t big = ((hi << 31) | lo) % 10000000000ull;
  const uint32_t c = LCGRANDOM(seed, 3);  // a second value that is no number: below the first
  const RunResult r = run(
      "RANDOM 42\n"
      "WRITELINE CONSOLE,[@RANDOM(1000)][@RANDOM(10,15)][@RANDOM(10000000000)]\n"
      "WRITELINE CONSOLE,[@RANDOM(0)][@RANDOM(10,5)][@RANDOM(3,x)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[" + std::to_string(a) + "][" + std::to_string(b + 10) + "][" +
                       std::to_string(big) + "]\r\n[0][10][" + std::to_string(c) + "]\r\n");
}

// The bounds are read by the platform's 64-bit conversion: "&" octal and hexadecimal forms are
// numbers (equal bounds give the low one without a draw).
TEST(Random, BoundsInPlatformForms) {
  const Row rows[] = {
      {"octal.equal_bounds", "@RANDOM(&12,&12)", "10", 0},
      {"hex.equal_bounds", "@RANDOM($1F,0x1F)", "31", 0},
      {"octal.range_of_one", "@RANDOM(&1)", "0", 0},
      {"octal.bad_digit", "@RANDOM(&9)", "", 13},
  };
  for (const Row& row : rows) check(row);
}

TEST(Random, StaysInRange) {
  const RunResult r = run(
      "%N = 0\n"
      ":L\n"
      "%A = @RANDOM(10)\n"
      "%B = @RANDOM(5,10)\n"
      "IF @LESS(%A,0)\nWRITELINE CONSOLE,low %A\nEND\n"
      "IF @GREATER(%A,9)\nWRITELINE CONSOLE,high %A\nEND\n"
      "IF @LESS(%B,5)\nWRITELINE CONSOLE,low %B\nEND\n"
      "IF @GREATER(%B,9)\nWRITELINE CONSOLE,high %B\nEND\n"
      "%N = @SUCC(%N)\n"
      "IF @LESS(%N,500)\nGOTO L\nEND\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "");
}

// A negative or missing first value is error 13, and OK is true afterwards all the same.
TEST(Random, InvalidRangeKeepsOkTrue) {
  for (const char* expr : {"@RANDOM(-1)", "@RANDOM()", "@RANDOM(x,5)"}) {
    // @SUM of a word clears OK first, so only @RANDOM can have set it.
    const RunResult r = run(std::string("OPTION ERRORTRAP,T\n"
                                        "%Z = @SUM(x)\n"
                                        "%X = ") + expr + "\n"
                            ":T\n%O = @OK()\nWRITELINE CONSOLE,[%O]\n");
    EXPECT_EQ(r.out, "[1]\r\n") << expr;
  }
}

}  // namespace
}  // namespace zrn::test
