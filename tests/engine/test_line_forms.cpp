// Cached line forms against the plain scanners: generated scripts run once with the forms and
// once walking every line, and must leave the same variables, output, OK, ERRNO, error text and
// error line. The lines (assignments, PARSE, IF, WRITELINE, user commands) mix literal runs, quotes, commas, every kind of variable code (frame,
// %0, globals inside and beyond the declared count, codes cut off by the line's end), nested
// built-in and user calls read fully or in part, unclosed calls, @EVAL and error traps.
#include <random>

#include "engine/params/line_form.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

class LineGenerator {
 public:
  explicit LineGenerator(uint32_t seed) : m_rng(seed) {}

  std::string param(int depth) {
    std::string s;
    const int pieces = pick(0, 5);
    for (int i = 0; i < pieces; ++i) s += piece(depth);
    return s;
  }

  // One compiled script: globals declared, a few variables set, generated lines, the end, and
  // the user function the lines may call.
  std::string script() {
    std::string s = ": @3\n%A = 12\n%B = x,y\n%C = \" q \"\n%\x80 = 7\n";
    if (pick(0, 3) == 0) s += cmd("OPTION") + " ERRORTRAP,TRAP\n";
    const int lines = pick(1, 6);
    for (int i = 0; i < lines; ++i) s += line() + "\n";
    s += cmd("EXIT") + "\n:TRAP\n%Z = trapped\n" + cmd("EXIT") + "\n";
    s += ":UF\n" + cmd("EXIT") + " [%1|%2|%3]\n";
    return s;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

  static std::string cmd(const char* name) {
    return std::string("_") + static_cast<char>(command_opcode(name));
  }
  static std::string fn(const char* name) {
    return std::string("@_") + static_cast<char>(function_code(name)) + "(";
  }

  std::string line() {
    static const char* kTargets[] = {"%D", "%E", "%F", "%\x81", "%\x82"};
    switch (pick(0, 10)) {
      case 10:
        return cmd("WRITELINE") + " CONSOLE," + param(0) + "," + param(1);
      case 0:
        return cmd("PARSE") + " \"%G;%H;%I\"," + param(0);
      case 1:
        return cmd("IF") + " " + param(0) + "\n%J = then\n" + cmd("END");
      case 2:
        return "%K = " + fn("EVAL") + "\"@UPPER(%B)-@LEN(%A)\"," + param(1) + ")";
      case 3:
        return "%L =" + param(0) + "," + param(0);
      case 4:
        return "UF " + param(1) + "," + param(1);
      default:
        return std::string(kTargets[pick(0, 4)]) + " = " + param(0);
    }
  }

  std::string piece(int depth) {
    static const char* kLiterals[] = {"a", "bc", " ", "  x ", "1", "-3", "9999999999", ")", "(",
                                      "%", "%#", "50%", "@"};
    // The last three are beyond the declared globals (error 5): rarer than the others.
    static const char* kVars[] = {"%A", "%b", "%C", "%1", "%2", "%0", "%z", "%\x80",
                                  "%\x84", "%\xc0\x80", "%\xc0\x81"};
    static const char* kFunctions[] = {"SUCC", "PRED", "UPPER", "LEN", "SUBSTR", "GREATER",
                                       "EQUAL", "SUM", "TRIM", "NOT", "BOTH", "NULL",
                                       "FILL", "POS", "OK", "STRDEL", "EVAL"};
    switch (pick(0, 9)) {
      case 0:
      case 1:
        return kLiterals[pick(0, 12)];
      case 2:
        return ",";
      case 3:
        return "\"" + std::string(kLiterals[pick(0, 12)]) + ",\"";
      case 4:
      case 5:
        return kVars[pick(0, 9) == 0 ? pick(8, 10) : pick(0, 7)];
      case 6:
        return pick(0, 9) == 0 ? "\"open" : "\"\"";
      default: {
        if (depth >= 3) return "%A";
        const int which = pick(0, 17);
        std::string call = which == 17 ? std::string("@UF(") : fn(kFunctions[which]);
        const int args = pick(0, 3);
        for (int i = 0; i < args; ++i) {
          if (i > 0) call += ",";
          call += param(depth + 1);
        }
        if (pick(0, 15) != 0) call += ")";
        return call;
      }
    }
  }

  std::mt19937 m_rng;
};

struct Outcome {
  std::string out;
  std::vector<std::string> frame;
  std::vector<std::string> globals;
  bool ok = false;
  int32_t errno_value = 0;
  int32_t error_line = 0;
  int32_t trapped = 0;
  std::string errstr;

  bool operator==(const Outcome&) const = default;
};

Outcome run_script(const std::string& source) {
  Outcome o;
  const RunResult r = run_with_groups(source, {&kTestOptionGroup}, {"arg one", "2"},
                                      [&](RunResult&) {
                                        o.frame.assign(current_frame().v.begin(),
                                                       current_frame().v.end());
                                        o.globals = GLOB_VAR;
                                        o.ok = OK;
                                        o.trapped = TERRNO * 100000 + TERRLINE;
                                      });
  o.out = r.out;
  o.errno_value = r.errno_value;
  o.error_line = r.error_line;
  o.errstr = r.errstr;
  return o;
}

std::string shown(const std::string& s) {
  std::string v;
  for (unsigned char c : s) {
    if (c == '\n') {
      v += "\\n";
    } else if (c < 32 || c >= 127) {
      static const char* kHex = "0123456789abcdef";
      v += "\\x";
      v += kHex[c >> 4];
      v += kHex[c & 15];
    } else {
      v += static_cast<char>(c);
    }
  }
  return v;
}

// Every generated script gives the same outcome with and without cached forms.
TEST(LineForms, SameOutcomeAsThePlainScanners) {
  LineGenerator gen(20261226);
  int differing = 0;
  for (int i = 0; i < 3000 && differing < 5; ++i) {
    // The scripts hold compiled lines already; compile() leaves them as they are.
    const std::string source = gen.script();
    set_line_forms_enabled(false);
    const Outcome plain = run_script(source);
    set_line_forms_enabled(true);
    const Outcome cached = run_script(source);
    if (!(plain == cached)) {
      ++differing;
      ADD_FAILURE() << "script " << i << ":\n" << shown(source) << "\nplain ERRNO "
                    << plain.errno_value << " line " << plain.error_line << ", cached ERRNO "
                    << cached.errno_value << " line " << cached.error_line;
    }
  }
  set_line_forms_enabled(true);
}

// Lines beyond the size whose segments are kept in a table per position are searched instead.
TEST(LineForms, LongLineSameOutcome) {
  std::string sum = std::string("%B = @_") + static_cast<char>(function_code("SUM")) + "(";
  std::string line = "%C = ";
  for (int i = 0; i < 800; ++i) {
    sum += i == 0 ? "%A" : ",%A";
    line += "x%A,\"q\"";
  }
  const std::string source = "%A = 3\n" + sum + ")\n" + line + "\n" + line + "\n";
  ASSERT_GT(line.size(), 4096u);
  set_line_forms_enabled(false);
  const Outcome plain = run_script(source);
  set_line_forms_enabled(true);
  const Outcome cached = run_script(source);
  EXPECT_EQ(plain, cached);
  EXPECT_EQ(cached.frame[10], "2400");
}

// @EVAL walks a text of its own in the line's place; the line's form comes back afterwards.
TEST(LineForms, EvalBorrowsTheLine) {
  const std::string source = std::string("%A = 5\n%B = ") + "@_" +
                             static_cast<char>(function_code("EVAL")) +
                             "(\"@SUCC(%A),@PRED(%A)\"),%A,\"q\"\n";
  set_line_forms_enabled(false);
  const Outcome plain = run_script(source);
  set_line_forms_enabled(true);
  const Outcome cached = run_script(source);
  EXPECT_EQ(plain, cached);
  EXPECT_EQ(cached.frame[10], "6,4");
}

}  // namespace
}  // namespace zrn::test
