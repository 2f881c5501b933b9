// Cached line forms and line plans against the plain scanners: generated scripts run once with
// forms and plans and once walking every line, and must leave the same variables, lists, output,
// OK, ERRNO, error text and error line. The lines (assignments, PARSE, IF, WRITELINE, user commands) mix literal runs, quotes, commas, every kind of variable code (frame,
// %0, globals inside and beyond the declared count, codes cut off by the line's end), nested
// built-in and user calls read fully or in part, unclosed calls, @EVAL and error traps.
#include <random>

#include "engine/lists/string_lists.h"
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

// Scripts of the shapes line plans cover (assignments of a value or of one call, IF, WHILE,
// UNTIL, GOTO, LIST ADD), with counted loops, and values on both sides of what the fast paths
// take: plain and canonical decimals, signs, leading zeros and blanks, 15 to 19 digits, empty
// and non-numeric texts, calls with too few or too many arguments, and the shapes next to the
// covered ones (a call followed by text, other variables, nested calls, unfound labels).
class PlanLineGenerator {
 public:
  explicit PlanLineGenerator(uint32_t seed) : m_rng(seed) {}

  std::string script() {
    std::string s = ": @3\n" + cmd("LIST") + " CREATE,1\n";
    for (const char* v : {"%P", "%Q", "%R"}) s += std::string(v) + " = \"" + value() + "\"\n";
    if (pick(0, 3) == 0) s += cmd("OPTION") + " ERRORTRAP,TRAP\n";
    const int lines = pick(1, 8);
    // After each line the general path notes OK, which fast paths set or leave as their
    // handlers do.
    for (int i = 0; i < lines; ++i) s += line() + "\n%O = %O" + fn("OK") + ")\n";
    s += ":SKIP\n" + cmd("EXIT") + "\n:TRAP\n%Z = trapped\n" + cmd("EXIT") + "\n";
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

  std::string value() {
    static const char* kValues[] = {
        "0", "1", "9", "10", "99", "-1", "-0", "007", "+5", " 5", "5 ", "", "abc", "1e3",
        "$10", "0x1F", "2.5", "999999999999999", "9999999999999999", "999999999999999999",
        "9999999999999999999", "-999999999999999999", "12a", "-", "EXACT", "exact", "%"};
    return kValues[pick(0, 26)];
  }

  std::string arg() {
    static const char* kVars[] = {"%P", "%Q", "%R", "%1", "%2", "%A", "%n"};
    switch (pick(0, 9)) {
      case 0:
        return pick(0, 1) ? "%0" : "%\x80";  // not a frame variable: no fast path
      case 1:
        return fn("SUCC") + "%P)";  // a nested call: no fast path
      case 2:
      case 3:
      case 4: {
        const std::string v = value();
        return v == "%" ? "%%" : v;
      }
      default:
        return kVars[pick(0, 6)];
    }
  }

  std::string call() {
    static const char* kFunctions[] = {"SUCC", "PRED", "GREATER", "LESS", "EQUAL", "UNEQUAL",
                                       "SUM",  "MAX",  "MIN",     "DIFF", "PROD",  "DIV",
                                       "MOD",  "UPPER"};
    std::string c = fn(kFunctions[pick(0, 13)]);
    const int args = pick(0, 5) == 0 ? pick(0, 5) : pick(1, 3);
    for (int i = 0; i < args; ++i) {
      if (i > 0) c += pick(0, 7) == 0 ? ", " : ",";
      c += arg();
    }
    return c + (pick(0, 30) == 0 ? "" : ")");
  }

  std::string value_param() {
    switch (pick(0, 7)) {
      case 0:
        return arg() + "x" + arg();
      case 1:
        return call() + (pick(0, 1) ? "x" : ",more");
      case 2:
        return "\"" + value() + "\"";
      default:
        return call();
    }
  }

  std::string line() {
    static const char* kTargets[] = {"%D", "%E", "%P", "%Q", "%\x81", "%\x84", "%a", "%"};
    switch (pick(0, 12)) {
      case 0:
        return cmd("IF") + " " + value_param() + "\n%J = then\n" + cmd("END");
      case 12: {  // a variable of any value stepped where it stands, then tested
        static const char* kSelf[] = {"%P", "%Q", "%R"};
        const std::string v = kSelf[pick(0, 2)];
        std::string steps;
        for (int i = pick(1, 3); i > 0; --i)
          steps += v + " = " + fn(pick(0, 1) ? "SUCC" : "PRED") + v + ")\n";
        static const char* kTests[] = {"GREATER", "LESS", "EQUAL", "UNEQUAL"};
        const std::string number = value();
        const std::string args = pick(0, 1) ? v + "," + number : number + "," + v;
        return steps + cmd("IF") + " " + fn(kTests[pick(0, 3)]) + args + ")\n%J = " + v + "\n" +
               cmd("END");
      }
      case 1:  // a counted WHILE loop around a planned line
        return "%W = 0\n" + cmd("WHILE") + " " + fn("LESS") + "%W,3)\n%W = " + fn("SUCC") +
               "%W)\n" + std::string(kTargets[pick(0, 7)]) + " = " + value_param() + "\n" +
               cmd("WEND");
      case 2:  // REPEAT ... UNTIL counting down
        return "%U = " + std::to_string(pick(0, 12)) + "\n" + cmd("REPEAT") + "\n%U = " +
               fn("PRED") + "%U)\n" + cmd("LIST") + " ADD,1,u%U\n" + cmd("UNTIL") + " " +
               fn("LESS") + "%U,5)";
      case 3: {  // a GOTO loop
        const std::string label = "G" + std::to_string(m_labels++);
        return "%V = " + std::to_string(pick(-3, 3)) + "\n:" + label + "\n%V = " + fn("SUCC") + "%V)\n" +
               cmd("IF") + " " + fn("LESS") + "%V,4)\n" + cmd("GOTO") + " " + label + "\n" +
               cmd("END");
      }
      case 4: {
        static const char* kJumps[] = {"SKIP", "skip", "NOWHERE", "NOWHERE,SKIP", "\"SKIP\"",
                                       "%P", ""};
        return cmd("GOTO") + " " + kJumps[pick(0, 6)];
      }
      case 5:
      case 6: {
        static const char* kLists[] = {"1", "1", "1", "01", "2", "33", "%2", "x"};
        static const char* kWords[] = {"ADD", "add", "ADDx", "INSERT"};
        return cmd("LIST") + " " + kWords[pick(0, 3)] + "," + kLists[pick(0, 7)] + "," +
               value_param();
      }
      default:
        return std::string(kTargets[pick(0, 7)]) + (pick(0, 5) == 0 ? " =" : " = ") +
               value_param();
    }
  }

  std::mt19937 m_rng;
  int m_labels = 0;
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
  std::string lists;  // the texts of lists 1 and 2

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
                                        for (int32_t n : {1, 2}) {
                                          const ListHandle h{n, true};
                                          o.lists += list_of(h) ? LISTGETTEXT(h) : "<none>";
                                          o.lists += '|';
                                        }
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

// Lines that run from their plans give what the general path gives.
TEST(LinePlans, SameOutcomeAsThePlainScanners) {
  PlanLineGenerator gen(20261227);
  int differing = 0;
  for (int i = 0; i < 4000 && differing < 5; ++i) {
    const std::string source = gen.script();
    set_line_forms_enabled(false);
    const Outcome plain = run_script(source);
    set_line_forms_enabled(true);
    const Outcome planned = run_script(source);
    if (!(plain == planned)) {
      ++differing;
      ADD_FAILURE() << "script " << i << ":\n" << shown(source) << "\nplain ERRNO "
                    << plain.errno_value << " line " << plain.error_line << " lists "
                    << shown(plain.lists) << ", planned ERRNO " << planned.errno_value
                    << " line " << planned.error_line << " " << planned.errstr << " lists "
                    << shown(planned.lists);
    }
  }
  set_line_forms_enabled(true);
}

// A number kept beside a counter counts only while the counter's text is the one it was taken
// from: whatever else writes the variable (a planned assignment of other parts, the general
// path, SHIFT moving the frame's entries, PARSE) is seen by the next comparison, also when the
// new text has the counter's size.
TEST(LinePlans, KeptNumbersFollowEveryWriter) {
  struct Case {
    const char* writer;  // puts "19" into %1 behind the planned step
  };
  const Case cases[] = {
      {"%1 = 1%C"},                       // a planned assignment of a literal and a variable
      {"%1 = @UPPER(19)"},                // the general path
      {"%2 = 19\nSHIFT"},                // the entries move down the frame
      {"%Y = 19|x\nPARSE \"%1;%X\",%Y"},  // a command writing variables
  };
  for (const Case& c : cases) {
    const std::string script = std::string("%C = 9\n%N = 0\n%D = 0\n%1 = 10\n:L\n") +
                               "%1 = @SUCC(%1)\nIF @LESS(%1,15)\n%N = @SUCC(%N)\nEND\n" + c.writer +
                               "\nIF @LESS(%1,15)\n%N = @SUCC(%N)\nEND\n%1 = 10\n" +
                               "%D = @SUCC(%D)\nIF @LESS(%D,50)\nGOTO L\nEND\n";
    std::string n, one;
    const RunResult r = run_with_groups(script, {}, {}, [&](RunResult&) {
      n = current_frame().v[22];  // %N
      one = current_frame().v[0];
    });
    EXPECT_EQ(r.errno_value, 0) << c.writer;
    // Each pass: "11" is below 15, the "19" written behind the plan is not.
    EXPECT_EQ(n, "50") << c.writer;
    EXPECT_EQ(one, "10") << c.writer;
  }
}

// A STOP that arrives through the user interface (here a pump that sets RESET, as an event
// handler would) ends a loop of planned lines right after the line the pump ran before, as it
// ends the general path.
constexpr size_t kA = 9, kC = 11;  // the frame entries of %A and %C
std::string g_value_at_pump;
void stopping_pump() {
  // Pumps before the loop has started are let through.
  if (!g_value_at_pump.empty() || LLEVEL == 0 || current_frame().v[kA].empty()) return;
  g_value_at_pump = current_frame().v[kA];
  RESET = true;
}

TEST(LinePlans, StopFromThePumpEndsPlannedLines) {
  const std::string script = "%A = 0\n%B = 0\n:L\n%A = @SUCC(%A)\n%B = @SUCC(%B)\n"
                             "IF @LESS(%A,5000000)\nGOTO L\nEND\n%C = after";
  for (bool forms : {true, false}) {
    set_line_forms_enabled(forms);
    g_value_at_pump.clear();
    set_message_pump(stopping_pump);
    std::string a, c;
    const RunResult r = run_with_groups(script, {}, {}, [&](RunResult&) {
      a = current_frame().v[kA];
      c = current_frame().v[kC];
    });
    ASSERT_EQ(r.errno_value, 0) << a;
    set_message_pump(nullptr);
    ASSERT_FALSE(g_value_at_pump.empty()) << "the loop runs for more than a pump's interval " << a;
    // The pump ran before one of the loop's lines: at most that line ran after it.
    const long long at = std::stoll(g_value_at_pump), end = std::stoll(a);
    EXPECT_TRUE(end == at || end == at + 1) << forms << ": " << at << " then " << end;
    EXPECT_EQ(c, "");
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
