// Runs with a German locale made active by a live Qt application, so any formatting or parsing
// that leaked to the C library would show a comma here.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/format_settings.h"
#include "support/numbers.h"

using namespace zrn;

namespace {

// Set in the environment's SetUp, before the first test body runs. A locale compiled for this run
// and the oracle's script, input and output files all go into this folder.
std::string g_temp_dir;
// Measured from localeconv once the Qt application exists, not assumed from the setup steps.
// LocaleIsGerman skips itself when this is false, while the other tests run in either case.
bool g_german_active = false;

std::string make_temp_dir() {
  char tmpl[] = "/tmp/zrn_numbers_XXXXXX";
  return ::mkdtemp(tmpl) != nullptr ? std::string(tmpl) : std::string("/tmp");
}

class GermanQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_temp_dir = make_temp_dir();
    // Serves as a probe: setlocale returns null when the system lacks the locale, and then
    // localedef has to build one.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      // Not installed system-wide: compile it into the test's own folder.
      std::string cmd = "localedef -i de_DE -f UTF-8 " + g_temp_dir + "/de_DE.UTF-8 >/dev/null 2>&1";
      // LOCPATH is where glibc looks for compiled locales, so it is set just when localedef
      // reported success; otherwise the system's own search path stays in force.
      if (std::system(cmd.c_str()) == 0) ::setenv("LOCPATH", g_temp_dir.c_str(), 1);
    }
    // Undoes the probe above, so that a comma seen later comes from the Qt constructor reading
    // LC_ALL and not from this function's own setlocale call.
    std::setlocale(LC_ALL, "C");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlive SetUp; locals on the stack would dangle.
    static int argc = 1;
    static char name[] = "test_numbers";
    static char* argv[] = {name, nullptr};
    m_app = new QCoreApplication(argc, argv);  // sets the C locale from the environment
    g_german_active = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
  }
  void TearDown() override {
    delete m_app;
    std::system(("rm -rf " + g_temp_dir).c_str());
  }

 private:
  QCoreApplication* m_app = nullptr;
};

// The initialiser registers the environment during static initialisation, ahead of RUN_ALL_TESTS.
// googletest takes ownership of the object and deletes it, so it must not be deleted through this
// pointer.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new GermanQtEnvironment);

// Restores the point as decimal separator after a test that changes it.
struct SeparatorGuard {
  explicit SeparatorGuard(char c) { FORMATSETTINGS().decimal_separator = c; }
  // The setting is shared by the whole process, so it is reset even when an ASSERT leaves the test
  // early. It becomes '.' rather than its former value, so an inner guard would not give an outer
  // one its separator back.
  ~SeparatorGuard() { FORMATSETTINGS().decimal_separator = '.'; }
};

TEST(Numbers, LocaleIsGerman) {
  if (!g_german_active) GTEST_SKIP() << "no de_DE.UTF-8 locale could be made (localedef)";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1,5");  // the C library does use the comma now
  EXPECT_EQ(ZRNFLOATG(1.5), "1.5");
  EXPECT_EQ(ZRNFLOATF(1.5, 2), "1.50");
  // A parser built on strtod would stop at the point under this locale and yield 1. The separator
  // has to come from FORMATSETTINGS, which is also why the comma form below is refused.
  EXPECT_EQ(ZRNSTRTOFLOAT("1.5"), 1.5);
  EXPECT_THROW(ZRNSTRTOFLOAT("1,5"), EConvertError);
}

// The parser takes plain decimal forms with the current separator and nothing else.
TEST(Numbers, ParseAccepts) {
  // Results are compared for exact equality, so the parser must return the correctly rounded
  // double even for the smallest subnormal and the largest finite value. An exponent mark without
  // digits counts as exponent 0, and a lone separator reads as 0.
  struct {
    const char* label;
    const char* text;
    double value;
  } const cases[] = {
      {"blanks.both", "  1.5  ", 1.5},     {"sep.leading", ".5", 0.5},
      {"sep.trailing", "5.", 5},           {"sign.minus_sep", "-.5", -0.5},
      {"sign.plus", "+5", 5},              {"exp.plain", "1e5", 100000},
      {"exp.signed", "1E+05", 100000},     {"exp.after_sep", "5.e2", 500},
      {"exp.no_digits", "1e", 1},          {"sep.alone", ".", 0},
      {"sign.sep_alone", "-.", 0},         {"exp.negative", "25e-1", 2.5},
      {"zero.big_exp", "0e99999", 0},      {"subnormal", "4.9e-324", 4.9e-324},
      {"max", "1.7976931348623157e308", 1.7976931348623157e308},
      {"long.digits", "0.1000000000000000000000000000000001", 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ZRNSTRTOFLOAT(c.text), c.value);
  }
  // Created after the loop because the table is written with points. The separator replaces the
  // point instead of joining it: "1,5" is now accepted and "1.5" refused.
  SeparatorGuard comma(',');
  EXPECT_EQ(ZRNSTRTOFLOAT("1,5"), 1.5);
  EXPECT_THROW(ZRNSTRTOFLOAT("1.5"), EConvertError);
}

TEST(Numbers, ParseRefuses) {
  // Blanks around a number are trimmed but tabs are not. Range errors are refused in both
  // directions: 1e400 does not become infinity, nor 1e-400 zero, although "0e99999" above is a
  // valid zero.
  const char* const bad[] = {"",     " ",     "-",    "+",     "1e5x", "0x10", "1 000", "\t1",
                             "1\t",  "1e400", "1e-400", "inf", "nan",  "1,5",  "e5",
                             "--1",  "1.2.3", "1e5.5"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ZRNSTRTOFLOAT(text), EConvertError);
    // The default is a value that none of these texts could produce, so getting it back shows that
    // the fallback was taken.
    EXPECT_EQ(ZRNSTRTOFLOATDEF(text, -7.25), -7.25);
  }
  EXPECT_EQ(ZRNSTRTOFLOAT("1e+"), 1);  // note: "1e+" reads as 1
}

TEST(Numbers, ParseMessageQuotesArgument) {
  try {
    // The blanks around 1x matter: the message must quote the argument as passed, not the trimmed
    // text the parser works on.
    ZRNSTRTOFLOAT(" 1x ");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.class_name(), "EConvertError");
    EXPECT_STREQ(e.what(), "\" 1x \" is not a valid floating point value");
  }
}

// The general form: 15 significant digits rounded half up on the exact value, exponent form
// outside 1E-4 .. 1E15 after rounding.
TEST(Numbers, FloatG) {
  // The form is chosen after rounding: 999999999999999.9 has 15 integer digits, but rounding to 15
  // digits carries it to 1E15, so it prints as "1E015". By contrast 1e14 still fits and prints in
  // full. Exponents are padded to three digits, and negative zero loses its sign.
  struct {
    double x;
    const char* text;
  } const cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {123456789012345678.0, "1.23456789012346E017"},
      {999999999999999.9, "1E015"},
      {0.00001, "1E-005"},
      {0.0001, "0.0001"},
      {-2.5, "-2.5"},
      {1e14, "100000000000000"},
      {0.0, "0"},
      {-0.0, "0"},
      {1.5e-5, "1.5E-005"},
      {1e308, "1E308"},
      {123.456, "123.456"},
      {1.23456789012346e-300, "1.23456789012346E-300"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {2.5, "2.5"},
      {100, "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZRNFLOATG(c.x), c.text);
  }
  SeparatorGuard comma(',');
  EXPECT_EQ(ZRNFLOATG(1.5), "1,5");
  EXPECT_EQ(ZRNFLOATG(1.5e-7), "1,5E-007");
}

// The fixed form: at most 18 significant digits, then rounding at the decimals; exponent form
// from 1E18; no sign on a value that rounds to zero.
TEST(Numbers, FloatF) {
  // Rounding works on the stored value: 1.005 is held as 1.00499999999999989..., so two decimals
  // give "1.00", while 0.125 is exact and goes up to "0.13". More than 18 decimals fall back to 2,
  // hence "1234.50" for 25. Unlike the general form, exponents here are not padded.
  struct {
    double x;
    int32_t decimals;
    const char* text;
  } const cases[] = {
      {2.5, 0, "3"},          {1.005, 2, "1.00"},    {0.125, 2, "0.13"},
      {-0.004, 2, "0.00"},    {0, 3, "0.000"},       {1234.5, 25, "1234.50"},
      {1e20, 2, "1E20"},      {0.1, 18, "0.100000000000000006"},
      {0.1, 20, "0.10"},      {-1.5e20, 0, "-1.5E20"}, {999.995, 2, "1000.00"},
      {-0.005, 2, "-0.01"},   {0.0004, 2, "0.00"},   {123456789012345678.0, 1, "123456789012345680.0"},
      {9.5, 0, "10"},         {-0.0, 1, "0.0"},      {1e-30, 18, "0.000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZRNFLOATF(c.x, c.decimals), c.text);
  }
  // A negative count raises, whereas one above 18 falls back to 2.
  EXPECT_THROW(ZRNFLOATF(1, -1), EConvertError);
}

// Non-finite values never print: the formatters raise for them.
TEST(Numbers, NonFiniteRaises) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {inf, -inf, nan}) {
    EXPECT_THROW(ZRNFLOATG(x), EMathError);
    EXPECT_THROW(ZRNFLOATF(x, 2), EMathError);
    std::string out;
    // The spec is valid here, so the exception is due to the value alone. A malformed spec is
    // reported by a false return instead, as FormatSpec shows.
    EXPECT_THROW(ZRNFORMATSPEC(x, "8.3", out), EMathError);
  }
  try {
    ZRNFLOATG(inf);
  } catch (const EMathError& e) {
    EXPECT_EQ(e.class_name(), "EMathError");
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

TEST(Numbers, FormatSpec) {
  // The spec is width, then a point and the decimals; a leading minus pads on the right. "8.3"
  // turns 3.14159 into "3.142" and adds three blanks to reach eight characters. Without a point
  // there are 2 decimals, with a bare point 0. The overlong decimals count ends in the 2-decimal
  // fallback instead of overflowing.
  struct {
    const char* spec;
    bool ok;
    const char* text;
  } const cases[] = {
      {"8.3", true, "   3.142"}, {"-8.3", true, "3.142   "}, {"", true, "3.14"},
      {".", true, "3"},          {"5x", false, ""},         {"1000001", false, ""},
      {"2.0", true, " 3"},       {"-", true, "3.14"},       {"8.3.1", false, ""},
      {"0.99999999999", true, "3.14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    // Starting from junk shows that out is overwritten in each case, and left empty when the spec
    // is refused.
    std::string out = "junk";
    EXPECT_EQ(ZRNFORMATSPEC(3.14159, c.spec, out), c.ok);
    EXPECT_EQ(out, c.text);
  }
  std::string out;
  // 1000000 is the largest width accepted; 1000001 is refused in the table above.
  ASSERT_TRUE(ZRNFORMATSPEC(1, "1000000", out));
  EXPECT_EQ(out.size(), 1000000u);
}

// The expansion is exact: every digit of the stored binary value, no trailing zeros.
TEST(Numbers, ExactDecimal) {
  // The value equals 0.DIGITS times ten to the power point: 1024 gives "1024" and 4, and
  // 0.00048828125 gives "48828125" and -3. The sign is dropped, as -1.5 shows, so a caller has to
  // keep it separately.
  struct {
    double x;
    const char* digits;
    int32_t point;
  } const cases[] = {
      {0.1, "1000000000000000055511151231257827021181583404541015625", 0},
      {-1.5, "15", 1},
      {1024, "1024", 4},
      {1e22, "1", 23},
      {0.00048828125, "48828125", -3},
  };
  for (const auto& c : cases) {
    std::string d;
    int32_t p = 0;
    EXACTDECIMAL(c.x, d, p);
    EXPECT_EQ(d, c.digits);
    EXPECT_EQ(p, c.point);
  }
  std::string d;
  int32_t p = 0;
  // 2^-1074 equals 5^1074 / 10^1074, and 5^1074 has 751 digits and ends in 5. This is the smallest
  // positive double, so it exercises the far end of the expansion.
  EXACTDECIMAL(4.9406564584124654e-324, d, p);  // 2^-1074
  EXPECT_EQ(d.size(), 751u);
  EXPECT_EQ(d.substr(0, 17), "49406564584124654");
  EXPECT_EQ(d.back(), '5');
  EXPECT_EQ(p, -323);
  EXACTDECIMAL(std::numeric_limits<double>::max(), d, p);
  EXPECT_EQ(p, 309);
  EXPECT_EQ(d.substr(0, 17), "17976931348623157");
}

TEST(Numbers, RoundDigits) {
  std::string d = "999";
  int32_t p = 2;
  // Keeping two digits of 99.9 carries through both nines. The string grows to "100" and the point
  // moves from 2 to 3 to match.
  ROUNDDIGITS(d, p, 2);
  EXPECT_EQ(d, "100");
  EXPECT_EQ(p, 3);
  d = "5";
  p = -2;
  // With no digits kept, the first dropped digit still decides: 0.005 becomes 0.01, that is "1"
  // with point -1. The 4 below rounds away to an empty string.
  ROUNDDIGITS(d, p, 0);
  EXPECT_EQ(d, "1");
  EXPECT_EQ(p, -1);
  d = "4";
  ROUNDDIGITS(d, p, 0);
  EXPECT_EQ(d, "");
  d = "123";
  // A negative count rounds at a place where the value is below a tenth of a unit, so no first
  // digit could round it up.
  ROUNDDIGITS(d, p, -1);
  EXPECT_EQ(d, "");
  d = "123";
  // A count beyond the length leaves the digits alone; no zeros are appended.
  ROUNDDIGITS(d, p, 5);
  EXPECT_EQ(d, "123");
}

// Exact-decimal oracle: Python's decimal module expands each double exactly and applies the same
// rounding rules; a large random sample covers every exponent, subnormals, short decimals and
// values that sit exactly on a rounding boundary.
const char* const kOracle = R"PY(
import sys, struct
from decimal import Decimal, Context, ROUND_HALF_UP
G = Context(prec=15, rounding=ROUND_HALF_UP)
F18 = Context(prec=18, rounding=ROUND_HALF_UP)
BIG = Context(prec=2000, rounding=ROUND_HALF_UP)
def digits(d):
    return ''.join(map(str, d.as_tuple().digits)).rstrip('0') or '0'
def fmt_g(x):
    if x == 0: return '0'
    r = G.plus(abs(Decimal(x)))
    ds = digits(r); e = r.adjusted(); p = e + 1; n = len(ds)
    if e < -4 or e > 14:
        s = ds[0] + ('.' + ds[1:] if n > 1 else '') + 'E' + ('-' if e < 0 else '') + '%03d' % abs(e)
    elif p <= 0: s = '0.' + '0' * (-p) + ds
    elif p < n: s = ds[:p] + '.' + ds[p:]
    else: s = ds + '0' * (p - n)
    return ('-' if x < 0 else '') + s
def fmt_f(x, k):
    if k > 18: k = 2
    d = abs(Decimal(x))
    if d != 0:
        d = F18.plus(d)
        if d.adjusted() + 1 > 18:
            ds = digits(d)
            return ('-' if x < 0 else '') + ds[0] + ('.' + ds[1:] if len(ds) > 1 else '') + 'E' + str(d.adjusted())
    q = d.quantize(Decimal(1).scaleb(-k), context=BIG)
    s = format(q, 'f')
    if x < 0 and any(c in '123456789' for c in s): s = '-' + s
    return s
out = []
for line in open(sys.argv[1]):
    bits, k = line.split()
    x = struct.unpack('<d', struct.pack('<Q', int(bits, 16)))[0]
    out.append('%s\t%s\t%s\n' % (fmt_g(x), fmt_f(x, int(k)), fmt_f(x, 2)))
open(sys.argv[2], 'w').write(''.join(out))
)PY";

// The fixed seed makes each run test the same values, so a reported mismatch can be reproduced.
// The remainder i % 5 picks the kind, with two fifths going to raw bit patterns.
std::vector<double> oracle_sample() {
  std::mt19937_64 rng(20261221);
  std::vector<double> xs;
  // from_chars ignores the locale and is independent of the parser under test. The exponents built
  // below stay between -30 and 29, so the texts are always in range.
  auto from_text = [](const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  };
  const int n = 120000;
  for (int i = 0; i < n; ++i) {
    uint64_t r = rng();
    double x = 0;
    switch (i % 5) {
      case 0:
      case 1: {  // any bit pattern, so every exponent and the subnormals appear
        std::memcpy(&x, &r, sizeof x);
        // Infinities and NaNs would make the formatters raise and end the comparison. Dropping 12
        // bits leaves an integer below 2^52, which a double holds exactly.
        if (!std::isfinite(x)) x = static_cast<double>(r >> 12);
        break;
      }
      case 2: {  // short decimals as scripts write them
        int digits = 1 + static_cast<int>(r % 17);
        uint64_t mant = rng() % 100000000000000000ull;
        std::string s = std::to_string(mant).substr(0, digits);
        int exp = static_cast<int>(rng() % 60) - 30;
        x = from_text(s + "e" + std::to_string(exp));
        break;
      }
      case 3: {  // halfway at some position: ...5 with up to 19 significant digits
        int digits = 1 + static_cast<int>(r % 18);
        // The appended 5 aims at ties. The digits "12" with exponent -3 give 125e-3, which is
        // exactly 0.125 and must round up to 0.13 at two decimals.
        std::string s = std::to_string(rng() % 1000000000000000000ull).substr(0, digits) + "5";
        int exp = static_cast<int>(rng() % 40) - 20;
        x = from_text(s + "e" + std::to_string(exp));
        break;
      }
      default: {  // integers and values around the form boundaries
        const double specials[] = {1e15, 1e-4, 1e-5, 1e18, 1e17, 999999999999999.5, 0.5, 1.0};
        double base = specials[r % 8];
        // Ranges from -3 to 3, so one of the two loops below at most runs, moving that many
        // neighbouring doubles above or below the boundary value.
        int steps = static_cast<int>((r >> 8) % 7) - 3;
        x = base;
        for (int k = 0; k < steps; ++k) x = std::nextafter(x, INFINITY);
        for (int k = 0; k > steps; --k) x = std::nextafter(x, 0.0);
        // The shift of 0 to 63 bits spreads these integers over many magnitudes, so they land on
        // both sides of the 1E15 and 1E18 limits.
        if ((r >> 20) % 3 == 0) x = static_cast<double>(static_cast<int64_t>(rng() >> (r % 64)));
        break;
      }
    }
    if ((r >> 40) & 1) x = -x;
    xs.push_back(x);
  }
  return xs;
}

TEST(Numbers, FormattersMatchExactDecimalOracle) {
  if (std::system("python3 -c 'import decimal' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 with the decimal module is needed for the oracle";
  }
  const std::string dir = g_temp_dir;
  const std::string script = dir + "/oracle.py", in = dir + "/in.txt", out = dir + "/out.txt";
  std::ofstream(script) << kOracle;
  std::vector<double> xs = oracle_sample();
  {
    // The enclosing block closes the stream, which flushes it before Python opens the file.
    std::ofstream f(in);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      uint64_t bits;
      std::memcpy(&bits, &xs[i], sizeof bits);
      char hex[20];
      // Passing the bits in hexadecimal hands Python the identical double; a decimal text could
      // itself be rounded on the way.
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
      // The decimals run from 0 to 20, so 19 and 20 also test the fallback to 2.
      f << hex << ' ' << (i % 21) << '\n';
    }
  }
  ASSERT_EQ(std::system(("python3 " + script + " " + in + " " + out).c_str()), 0);
  std::ifstream f(out);
  std::string line;
  int mismatches = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    ASSERT_TRUE(std::getline(f, line)) << "oracle output ended at " << i;
    // Column order and tabs must mirror the script's output line: general form, fixed form with i
    // % 21 decimals, fixed form with 2. The same i % 21 was written to the input.
    std::string got = ZRNFLOATG(xs[i]) + "\t" + ZRNFLOATF(xs[i], static_cast<int32_t>(i % 21)) + "\t" +
                      ZRNFLOATF(xs[i], 2);
    // The counter goes up for each differing line, but just the first ten are printed, which keeps
    // a systematic error readable.
    if (got != line && ++mismatches <= 10) {
      ADD_FAILURE() << "x=" << std::hexfloat << xs[i] << " decimals=" << (i % 21) << "\n  ours:   " << got
                    << "\n  oracle: " << line;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The general form reads back to the same value within its 15 digits.
TEST(Numbers, GeneralFormReadsBack) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint64_t r = rng();
    double x;
    std::memcpy(&x, &r, sizeof x);
    // Near the bottom of the range the tolerance would itself become subnormal or vanish, so tiny
    // values and zeros are left out.
    if (!std::isfinite(x) || std::fabs(x) < 1e-300) continue;
    double back = ZRNSTRTOFLOAT(ZRNFLOATG(x));
    // Rounding to 15 digits shifts a value by at most 5e-15 of its size, so 1e-14 leaves room for
    // the rounding done when reading back.
    ASSERT_LE(std::fabs(back - x), std::fabs(x) * 1e-14) << ZRNFLOATG(x);
  }
}

}  // namespace
