// In-process script runs for the engine's unit tests: readable lines are compiled the way the
// packer does it (command words to "_" + opcode, built-in "@NAME(" to "@_" + code outside
// quotes), then set up and run with STARTRUN; console output is captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "engine/api.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"

namespace zrn::test {

inline std::string compile_line(const std::string& line) {
  std::string out;
  size_t word_end = line.find(' ');
  if (word_end == std::string::npos) word_end = line.size();
  size_t i = 0;
  if (!line.empty() && line[0] != '%' && line[0] != ':' && line[0] != '#') {
    const int op = command_opcode(line.substr(0, word_end));
    if (op >= 0) {
      out += '_';
      out += static_cast<char>(op);
      i = word_end;
    }
  }
  if (!line.empty() && line[0] == '#') return {};
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (c == '@' && !quoted) {
      const size_t paren = line.find('(', i);
      if (paren != std::string::npos) {
        const int code = function_code(line.substr(i + 1, paren - i - 1));
        if (code >= 0) {
          out += "@_";
          out += static_cast<char>(code);
          i = paren - 1;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

inline TScript compile(const std::string& source) {
  TScript s;
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    const size_t b = line.find_first_not_of(' ');
    s.push_back(compile_line(b == std::string::npos ? std::string() : line.substr(b)));
  }
  return s;
}

struct RunResult {
  std::string out;
  int32_t errno_value = 0;
  int32_t error_line = 0;
  std::string errstr;
  std::string message;  // the run-time error box text
};

// OPTION ERRORTRAP,<label> for tests (the real OPTION command lives in another group).
inline void test_option(Level& lv) {
  if (GETPARAMUC(lv) == "ERRORTRAP") lv.trap_label = GETPARAM(lv);
}
inline constexpr CommandEntry kTestCommands[] = {{'N', test_option}};
inline const HandlerGroup kTestOptionGroup{"test", kTestCommands, {}};

// Runs a readable script to its end with the built-in groups and then the extra ones installed
// (a later group's handlers win), and tears the run down. The error state is sampled, and
// before_end may look at the run, before the tear-down.
inline RunResult run_with_groups(const std::string& source,
                                 std::initializer_list<const HandlerGroup*> extra,
                                 const std::vector<std::string>& args = {},
                                 const std::function<void(RunResult&)>& before_end = {}) {
  register_builtin_handlers();
  for (const HandlerGroup* g : extra) install_group(*g);
  SCRIPT = compile(source);
  RunResult r;
  testing::internal::CaptureStdout();
  STARTRUN(args);
  r.out = testing::internal::GetCapturedStdout();
  r.errno_value = ERRNO;
  r.error_line = ERRLINE;
  r.errstr = ERRSTR;
  if (before_end) before_end(r);
  ENDRUN();
  return r;
}

inline RunResult run(const std::string& source, const std::vector<std::string>& args = {}) {
  return run_with_groups(source, {&kTestOptionGroup}, args);
}

// Lines as WRITELINE CONSOLE writes them.
inline std::string crlf_lines(std::initializer_list<const char*> items) {
  std::string s;
  for (const char* i : items) {
    s += i;
    s += "\r\n";
  }
  return s;
}

// One expression of a table: what it prints between brackets, or the error number it sets.
struct ExprRow {
  const char* label;
  const char* expr;
  const char* out;  // checked only when error is 0
  int32_t error;
};

// Runs setup lines, then WRITELINE CONSOLE,[expr], and checks the row.
inline void check_expr(const ExprRow& row, const std::string& setup = {}) {
  const RunResult r = run(setup + "WRITELINE CONSOLE,[" + row.expr + "]");
  EXPECT_EQ(r.errno_value, row.error) << row.label;
  if (row.error == 0) {
    EXPECT_EQ(r.out, std::string("[") + row.out + "]\r\n") << row.label;
  }
}

}  // namespace zrn::test
