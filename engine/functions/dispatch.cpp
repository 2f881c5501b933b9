// EVALFUNCTION and the argument scanners. Built-in calls dispatch on their code byte through the
// function array; user functions run their label in a new frame; extension functions go to the
// extension host. Pure functions skip the message pump.
#include <array>

#include "engine/functions/args.h"
#include "engine/interp/handler_table.h"
#include "engine/params/line_plan.h"
#include "engine/params/scan_into.h"
#include "engine/params/scanner.h"
#include "engine/dialog_services.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

constexpr std::array<bool, 256> make_set(std::initializer_list<int> codes) {
  std::array<bool, 256> set{};
  for (int c : codes) set[static_cast<size_t>(c)] = true;
  return set;
}

// ABS ADJUST ASC BOTH CHR COUNT CR DATETIME DIFF DIV EQUAL ERROR ESC EXT FABS FADD FATN FCOS FDIV
// FEXP FILL FINT FLN FMUL FORMAT FRAC FROUND FSEP FSIN FSQT FSUB GREATER HEX INDEX ITEM ITEMS LEN
// LESS LF LOWER MATCH MAX MIN MOD NAME NEXT NOT NULL NUMERIC OK PATH POS PRED PROD SHIFT STRDEL
// STRINS STRREP STRSLICE SUBSTR SUCC SUM TAB TEXT TRIM UNEQUAL UPPER URLDECODE URLENCODE VAL ZERO
constexpr std::array<bool, 256> kPure = make_set(
    {48,  50,  52,  56,  57,  62,  63,  66,  69,  71,  76,  77,  78,  81,  82,  83,  84,  85,
     86,  87,  91,  92,  93,  94,  97,  98,  99,  100, 101, 102, 103, 104, 105, 107, 110, 111,
     113, 114, 115, 117, 118, 119, 121, 122, 127, 129, 130, 131, 132, 133, 134, 136, 137, 138,
     149, 151, 152, 153, 154, 155, 156, 157, 159, 160, 162, 163, 164, 165, 166, 167, 179});

// Characters an argument scan must look at: quote, "%", "@", "," and ")".
constexpr std::array<bool, 256> kArgSpecial = make_set({'"', '%', '@', ',', ')'});

// COLORDLG DLGPOS FILEDLG FONTDLG need a dialog on screen before their handler runs.
constexpr std::array<bool, 256> kNeedsDialog = make_set({61, 72, 89, 96});

void call_user_function(Level& lv, int32_t label_line, std::string& result) {
  if (LLEVEL >= kMaxLevels) {
    ERRNO = 10;
    return;
  }
  auto frame = std::make_unique<TLocVars>();
  std::string& t = lv.text;
  size_t n = 0;
  bool too_many = false;
  while (lv.pos < t.size() && t[lv.pos] != ')') {
    std::string arg = GETARG(lv);
    if (n < static_cast<size_t>(kFrameSize)) {
      frame->v[n] = std::move(arg);
    } else {
      too_many = true;  // a frame holds 35 variables; nothing is stored beyond it
    }
    ++n;
    if (lv.pos >= t.size() || t[lv.pos] != ',') break;
  }
  if (too_many) {
    ERRNO = 41;
    return;
  }
  ++LLEVEL;
  LOC_VAR[LLEVEL] = std::move(frame);
  int32_t line = label_line;
  try {
    result = EXECUTESCRIPT(*lv.script, line);
  } catch (...) {
    LOC_VAR[LLEVEL].reset();
    --LLEVEL;
    TERM = false;
    throw;
  }
  LOC_VAR[LLEVEL].reset();
  --LLEVEL;
  TERM = false;
}

}  // namespace

// The bound on nested calls (kMaxNestedCalls) keeps the deepest nesting well inside a 2 MiB
// stack even with instrumented builds; a deeper nesting is refused like too deep a call chain.
int g_nested_calls = 0;

bool is_pure_function(uint8_t code) { return kPure[code]; }

void eval_function_into(Level& lv, std::string& out) {
  const std::string& t = lv.text;
  const size_t s = lv.pos;
  if (g_nested_calls >= kMaxNestedCalls) {
    ERRNO = 10;
    out.append(t, s, std::string::npos);
    lv.pos = t.size() - 1;
    return;
  }
  struct Depth {
    Depth() { ++g_nested_calls; }
    ~Depth() { --g_nested_calls; }
  } depth;
  size_t p = s + 1;
  do {
    ++p;
  } while (p + 1 < t.size() && t[p] != '(');
  if (p + 1 >= t.size()) {
    ERRNO = 8;  // no "(" before the end of the line: the call stays as it is written
    out.append(t, s, std::string::npos);
    lv.pos = t.size() - 1;
    return;
  }
  lv.pos = p;
  // Handlers receive an empty result; a call that starts the text writes straight into it.
  std::string scratch;
  std::string& result = out.empty() ? out : scratch;
  if (t[s + 1] == '_') {
    if (p - s - 1 < 2) {
      ERRNO = 7;
    } else {
      const uint8_t code = static_cast<uint8_t>(t[s + 2]);
      FunctionHandler h = function_handler(code);
      if (!kPure[code]) PUMPMESSAGES();
      if (kNeedsDialog[code] && !DLGSHOWING) {
        ERRNO = 22;
      } else if (!h) {
        ERRNO = 7;
      } else {
        h(lv, result);
      }
    }
  } else {
    const int32_t i = FINDLABEL(std::string_view(t).substr(s + 1, p - s - 1));
    if (i == kNoLabel) {
      ERRNO = 7;
    } else if (i < 0) {
      PUMPMESSAGES();
      if (ExtensionFunctionCall call = extension_function_call()) {
        call(lv, ~i, result);
      } else {
        ERRNO = 7;
      }
    } else {
      call_user_function(lv, i, result);
    }
  }
  if (&result != &out) out.append(result);
  // The call is consumed up to where its reading stopped (the ")", or the comma after the last
  // argument a handler read).
  if (lv.pos >= t.size()) lv.pos = t.size() - 1;
  if (lv.pos < s) lv.pos = s;
}

void EVALFUNCTION(Level& lv) {
  lv.form = nullptr;  // the line is edited: its cached form no longer describes it
  const size_t s = lv.pos;
  std::string result;
  eval_function_into(lv, result);
  lv.text.replace(s, lv.pos - s + 1, result);
  lv.pos = s + result.size() - 1;  // wraps for an empty result at 0; the scanner steps on
}

namespace {

// GETARG's walk from `pos`, where a run of plain text starts (after the head, or behind a call).
void arg_tail(Level& lv, size_t pos, std::string& out) {
  const std::string& t = lv.text;
  size_t run = pos;  // first plain character not yet copied
  while (pos + 1 < t.size()) {
    const char c = t[pos];
    if (!kArgSpecial[static_cast<unsigned char>(c)]) {
      ++pos;
      continue;
    }
    out.append(t.data() + run, pos - run);
    run = pos;
    if (c == ',' || c == ')') break;
    pos = run = c == '"' ? take_quoted(t, pos, out) : take_value(lv, pos, out);
  }
  if (run < t.size()) out.append(t.data() + run, (pos < t.size() ? pos : t.size()) - run);
  lv.pos = pos;
  if (pos >= t.size() || (t[pos] != ',' && t[pos] != ')')) ERRNO = 24;
}

// GETARG over the line's cached form: the same walk, replayed.
void arg_cached(Level& lv, std::string& out) {
  const LineForm* form = lv.form;
  size_t pos = lv.pos;
  bool head = true;
  while (true) {
    const ScanSegment& seg = form->segment(lv.text, ScanMode::kArg, pos, head);
    const uint32_t end = seg.end_pos, at = seg.call_at;
    const bool call = seg.ends_in_call, unclosed = seg.unclosed;
    replay_segment(lv, *form, seg, out);
    if (!call) {
      lv.pos = end;
      if (unclosed) ERRNO = 24;
      return;
    }
    pos = take_value(lv, at, out);
    if (lv.form != form) {  // the call edited the line: walk on through the text itself
      arg_tail(lv, pos, out);
      return;
    }
    head = false;
  }
}

}  // namespace

std::string GETARG(Level& lv) {
  std::string out;
  // On the call's ")" there is nothing more to read: the walk would return an empty text and
  // move nothing (handlers often read an optional last argument that is not there).
  if (lv.pos < lv.text.size() && lv.text[lv.pos] == ')') return out;
  if (has_form(lv) && lv.pos <= lv.text.size()) {
    arg_cached(lv, out);
    return out;
  }
  const std::string& t = lv.text;
  size_t pos = lv.pos;
  if (pos + 1 == t.size() && t[pos] == ',') {
    // A comma as the line's last character leaves the call open: the argument after it is
    // missing and no ")" follows. Reading there again would never move on (a caller reading
    // "all remaining arguments" would loop for ever), so the line counts as used up.
    lv.pos = t.size();
    ERRNO = 24;
    return out;
  }
  if (pos + 1 < t.size() && t[pos] != ')') ++pos;
  while (pos + 1 < t.size() && t[pos] == ' ') ++pos;
  arg_tail(lv, pos, out);
  return out;
}

std::string GETARGUC(Level& lv) {
  std::string s = GETARG(lv);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string GETARGDEF(Level& lv, std::string_view def) {
  std::string s = GETARG(lv);
  if (s.empty()) s.assign(def);
  return s;
}

int64_t GETINTARG(Level& lv) {
  const int64_t v = VALSTR(GETARG(lv));
  OK = !INVALIDVALUE;
  return v;
}

void APPENDITEM(std::string& result, std::string_view item) {
  if (result.empty()) {
    result.assign(item);
  } else {
    result += FIELDSEP;
    result.append(item);
  }
}

}  // namespace zrn
