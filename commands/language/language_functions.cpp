// @functions that look at the language itself: @EVAL runs @function calls written by name in a
// text, @COMMANDS and @FUNCTIONS list the keyword tables, @ISCOMMAND and @ISFUNCTION test a name.
#include <string>
#include <string_view>

#include "engine/api.h"
#include "engine/keywords/keywords.h"

namespace zrn {

namespace {

// Evaluations nest when an evaluated text calls @EVAL on itself; beyond this depth the stack
// would run out, so the next one is refused like a too-deep user function.
constexpr int kMaxEvalDepth = 256;
constexpr int32_t kErrTooDeep = 10;
int g_eval_depth = 0;

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads and drops the arguments a handler does not use, so the whole call is replaced.
void skip_arguments(Level& lv) {
  const std::string& t = lv.text;
  while (lv.pos < t.size() && t[lv.pos] != ')') {
    GETARG(lv);
    // GETARG never steps over a "," that ends the line: nothing is left to skip then.
    if (lv.pos + 1 >= t.size() || t[lv.pos] != ',') break;
  }
}

// Source form to compiled form: "@" + a built-in name becomes "@_" + its code byte; other names
// stay as written (user-defined and extension functions, or plain text). Quoted stretches are
// copied as they stand: the walk hands them back unchanged, so a code byte must not appear there.
std::string EVALTOKENIZE(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      const size_t q = text.find('"', i + 1);
      const size_t end = q == std::string_view::npos ? text.size() : q + 1;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (c != '@') {
      out += c;
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && ascii_letter(text[j])) ++j;
    const std::string_view name = text.substr(i + 1, j - i - 1);
    const int k = name.empty() ? -1 : MAINWIN().function_index(std::string("@").append(name));
    if (k >= 0) {
      out += "@_";
      out += static_cast<char>(kFirstFunctionCode + k);
    } else {
      out += '@';
      out.append(name);
    }
    i = j;
  }
  return out;
}

// Walks the current line from its scan position: quotes are removed (their contents kept),
// variables expanded, calls evaluated; what is inserted is not scanned again.
void walk_line(Level& lv) {
  std::string& t = lv.text;
  while (lv.pos < t.size()) {
    const char c = t[lv.pos];
    if (c == '"') {
      t.erase(lv.pos, 1);
      const size_t q = t.find('"', lv.pos);
      if (q == std::string::npos) break;
      t.erase(q, 1);
      lv.pos = q;
      continue;
    }
    if (c == '%' && lv.pos + 1 < t.size()) {
      EXPANDVAR(lv);
    } else if (c == '@') {
      EVALFUNCTION(lv);
    }
    ++lv.pos;  // wraps from "one before position 0" to 0 after an empty value at the start
  }
}

// The caller's line, scan position and depth come back however the evaluation ends.
class BorrowedLine {
 public:
  BorrowedLine(Level& lv, std::string text)
      : m_lv(lv), m_saved(std::move(lv.text)), m_pos(lv.pos), m_form(lv.form) {
    m_lv.text = std::move(text);
    m_lv.pos = 0;
    m_lv.form = nullptr;  // text made at run time is walked character by character
    ++g_eval_depth;
  }
  ~BorrowedLine() {
    m_lv.text = std::move(m_saved);
    m_lv.pos = m_pos;
    m_lv.form = m_form;
    --g_eval_depth;
  }
  BorrowedLine(const BorrowedLine&) = delete;
  BorrowedLine& operator=(const BorrowedLine&) = delete;

 private:
  Level& m_lv;
  std::string m_saved;
  size_t m_pos;
  const LineForm* m_form;
};

void fn_eval(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  if (g_eval_depth >= kMaxEvalDepth) {
    ERRNO = kErrTooDeep;
    return;
  }
  BorrowedLine borrowed(lv, EVALTOKENIZE(text));
  walk_line(lv);
  r = std::move(lv.text);
}

void fn_commands(Level& lv, std::string& r) {
  r = MAINWIN().joined_commands(std::string_view(&FIELDSEP, 1));
  skip_arguments(lv);
}

void fn_functions(Level& lv, std::string& r) {
  r = MAINWIN().joined_functions(std::string_view(&FIELDSEP, 1));
  skip_arguments(lv);
}

void fn_iscommand(Level& lv, std::string& r) {
  const std::string name = GETARGUC(lv);
  r = MAINWIN().command_index(name) >= 0 ? "1" : "0";
  skip_arguments(lv);
}

void fn_isfunction(Level& lv, std::string& r) {
  std::string name = GETARGUC(lv);
  if (!name.empty() && name[0] != '@') name.insert(0, 1, '@');
  r = MAINWIN().function_index(name) >= 0 ? "1" : "0";
  skip_arguments(lv);
}

constexpr FunctionEntry kFunctions[] = {
    {183, fn_commands}, {184, fn_functions}, {185, fn_iscommand},
    {186, fn_isfunction}, {189, fn_eval},
};

}  // namespace

const HandlerGroup& language_group() {
  static const HandlerGroup g{"language", {}, kFunctions};
  return g;
}

}  // namespace zrn
