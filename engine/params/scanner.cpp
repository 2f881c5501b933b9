// Parameter scanners, variable reads and writes, integer conversions and the packed keyword
// look-up. Positions are 0-based here; every edit of the line keeps lv.pos on the last character
// of inserted text so that it is not scanned again.
#include "engine/params/scanner.h"

#include <array>

#include "engine/dialog_services.h"
#include "engine/functions/args.h"
#include "engine/params/line_form.h"
#include "engine/params/scan_into.h"
#include "support/text_helpers.h"

namespace zrn {

ConversionError::ConversionError(std::string_view text)
    : ZrnError("EConvertError", "\"" + std::string(text) + "\" is not a valid integer value") {}

void set_error(int32_t n, std::string_view text) {
  ERRNO = n;
  ERRSTR.assign(text);
}

std::string upper_ascii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string trim_text(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return std::string(text.substr(b, e - b));
}

// ---- scanners ---------------------------------------------------------------------------------

namespace {

// Characters a parameter scan must look at: quote, "%", "@" and ",".
constexpr std::array<bool, 256> kParamSpecial = [] {
  std::array<bool, 256> set{};
  for (unsigned char c : {'"', '%', '@', ','}) set[c] = true;
  return set;
}();

}  // namespace

namespace {

// GETPARAM's walk from `pos`, where a run of plain text starts (after the blank skip, or behind
// a call).
void param_tail(Level& lv, size_t pos, std::string& out) {
  const std::string& t = lv.text;
  size_t run = pos;  // first plain character not yet copied
  bool comma = false;
  while (pos < t.size()) {
    const char c = t[pos];
    if (!kParamSpecial[static_cast<unsigned char>(c)]) {
      ++pos;
      continue;
    }
    out.append(t.data() + run, pos - run);
    if (c == ',') {
      comma = true;
      run = pos;
      break;
    }
    pos = run = c == '"' ? take_quoted(t, pos, out) : take_value(lv, pos, out);
  }
  if (run < t.size()) out.append(t.data() + run, (pos < t.size() ? pos : t.size()) - run);
  lv.pos = comma ? pos + 1 : pos;
}

// GETPARAM over the line's cached form: the same walk, replayed.
void param_cached(Level& lv, std::string& out) {
  const LineForm* form = lv.form;
  size_t pos = lv.pos;
  bool head = true;
  while (true) {
    const ScanSegment& seg = form->segment(lv.text, ScanMode::kParam, pos, head);
    const uint32_t end = seg.end_pos, at = seg.call_at;
    const bool call = seg.ends_in_call;
    replay_segment(lv, *form, seg, out);
    if (!call) {
      lv.pos = end;
      return;
    }
    pos = take_value(lv, at, out);
    if (lv.form != form) {  // the call edited the line: walk on through the text itself
      param_tail(lv, pos, out);
      return;
    }
    head = false;
  }
}

}  // namespace

std::string GETPARAM(Level& lv) {
  std::string out;
  const std::string& t = lv.text;
  size_t pos = lv.pos;
  if (pos >= t.size()) return out;
  if (has_form(lv)) {
    param_cached(lv, out);
    return out;
  }
  while (pos + 1 < t.size() && t[pos] == ' ') ++pos;
  param_tail(lv, pos, out);
  return out;
}

bool plain_param(Level& lv, std::string_view& param) {
  const std::string& t = lv.text;
  size_t pos = lv.pos;
  if (pos >= t.size()) {
    param = {};
    return true;
  }
  while (pos + 1 < t.size() && t[pos] == ' ') ++pos;
  const size_t start = pos;
  while (pos < t.size() && !kParamSpecial[static_cast<unsigned char>(t[pos])]) ++pos;
  if (pos < t.size() && t[pos] != ',') return false;
  param = std::string_view(t).substr(start, pos - start);
  lv.pos = pos < t.size() ? pos + 1 : pos;
  return true;
}

std::string GETREQPARAM(Level& lv) {
  std::string s = GETPARAM(lv);
  if (s.empty()) ERRNO = 2;
  return s;
}

std::string GETREQPARAMUC(Level& lv) { return upper_ascii(GETREQPARAM(lv)); }
std::string GETPARAMUC(Level& lv) { return upper_ascii(GETPARAM(lv)); }

std::string GETPARAMDEF(Level& lv, std::string_view def) {
  std::string s = GETPARAM(lv);
  if (s.empty()) s.assign(def);
  return s;
}

std::string GETPARAMUCDEF(Level& lv, std::string_view def) {
  std::string s = GETPARAMUC(lv);
  if (s.empty()) s.assign(def);
  return s;
}

// ---- variables --------------------------------------------------------------------------------

size_t variable_ref_length(const std::string& t, size_t p) {
  if (p + 1 >= t.size()) return 0;  // a "%" at the end is plain text
  unsigned char c = static_cast<unsigned char>(t[p + 1]);
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c == '0' || (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && c <= 0xBF))
    return 2;
  if (c >= 0xC0 && c <= 0xFE) return p + 2 >= t.size() ? 2 : 3;
  return 0;
}

void replay_steps_slow(Level& lv, const ScanStep* step, uint32_t count, std::string& out) {
  const char* text = lv.text.data();
  for (const ScanStep* end = step + count; step != end; ++step) {
    switch (step->kind) {
      case ScanStep::kLiteral:
        out.append(text + step->a, step->b - step->a);
        break;
      case ScanStep::kFrameVar:
        out.append(current_frame().v[step->a]);
        break;
      case ScanStep::kOtherVar:
        lv.pos = step->a;
        expand_var_slow(lv, out);
        break;
    }
  }
}

namespace {

// The variable the reference at t[p] (a "%") names. ref_len receives the reference's length, 0
// when it names no variable (the "%" is plain text). A global beyond the declared count is error
// 5 and reads as empty (nullptr).
const std::string* variable_at(const std::string& t, size_t p, size_t& ref_len) {
  ref_len = variable_ref_length(t, p);
  if (ref_len == 0) return nullptr;  // no variable: the "%" stays as plain text
  unsigned char c = static_cast<unsigned char>(t[p + 1]);
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  long global = -1;
  if (c == '0') {
    return &SCRIPTFILE;
  } else if (c >= '1' && c <= '9') {
    return &current_frame().v[c - '1'];
  } else if (c >= 'A' && c <= 'Z') {
    return &current_frame().v[9 + (c - 'A')];
  } else if (c >= 0x80 && c <= 0xBF) {
    global = c - 0x80;
  } else if (ref_len == 3) {
    global = 64L * c + static_cast<unsigned char>(t[p + 2]) - 12352;
  }
  // A two-byte code cut off by the end of the line names no variable: never read past it.
  if (global >= 0 && global < MAXVARS) return &GLOB_VAR[static_cast<size_t>(global)];
  ERRNO = 5;
  return nullptr;
}

}  // namespace

void expand_var_slow(Level& lv, std::string& out) {
  size_t ref_len = 0;
  const std::string* value = variable_at(lv.text, lv.pos, ref_len);
  if (ref_len == 0) {
    out += '%';
    return;
  }
  if (value) out.append(*value);
  lv.pos += ref_len - 1;
}

void EXPANDVAR(Level& lv) {
  lv.form = nullptr;  // the line is edited: its cached form no longer describes it
  std::string& t = lv.text;
  const size_t p = lv.pos;
  size_t ref_len = 0;
  const std::string* value = variable_at(t, p, ref_len);
  if (ref_len == 0) return;
  if (value && !value->empty()) {
    t.replace(p, ref_len, *value);
    lv.pos = p + value->size() - 1;
  } else {
    t.erase(p, ref_len);
    lv.pos = p - 1;  // unsigned wrap at 0 is undone by the scanner's next step
  }
}

long variable_number(std::string_view name) {
  long n = 0;
  if (name.size() >= 2) {
    const long b = static_cast<long>(static_cast<unsigned char>(name[1])) - 48;
    n = b >= 80 ? b - 44 : (b > 16 ? b - 7 : b);
    if (n >= 100) {
      n = name.size() >= 3 ? static_cast<unsigned char>(name[2]) + 64 * n - 6428 : 0;
    }
  }
  return n;
}

namespace {

// The text ASSIGNVAR writes for `name`: a frame entry or a global, nullptr for a dialog element
// name (`is_var` false) or an invalid number (error 5).
std::string* assign_target(std::string_view name, bool& is_var) {
  is_var = !name.empty() && name[0] == '%';
  if (!is_var) return nullptr;
  const long n = variable_number(name);
  if (n > 0 && n < static_cast<long>(MAXVARS) + 36) {
    return n > 35 ? &GLOB_VAR[static_cast<size_t>(n - 36)]
                  : &current_frame().v[static_cast<size_t>(n - 1)];
  }
  ERRNO = 5;
  return nullptr;
}

void assign_element(std::string_view name, const std::string& value) {
  if (ScriptDialog* d = active_dialog()) {
    if (!d->SETCONTROLTEXT(name, value)) ERRNO = 5;
  }
}

}  // namespace

void ASSIGNVAR(std::string_view name, const std::string& value) {
  bool is_var = false;
  if (std::string* target = assign_target(name, is_var)) {
    *target = value;
    if (TRACE) TRACERES = "Result: \"" + value + "\"";
  } else if (!is_var) {
    assign_element(name, value);
  }
}

void ASSIGNVAR(std::string_view name, std::string&& value) {
  bool is_var = false;
  if (std::string* target = assign_target(name, is_var)) {
    if (TRACE) TRACERES = "Result: \"" + value + "\"";
    *target = std::move(value);
  } else if (!is_var) {
    assign_element(name, value);
  }
}

// ---- integer conversions ------------------------------------------------------------------------

namespace {

bool starts_hex(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
  text.remove_prefix(i);
  return text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X");
}

}  // namespace

int32_t TEXTTOINTDEF(std::string_view text, int32_t def) {
  if (ZRNFOREIGNINT(text)) return def;
  const int64_t v = VALSTR(text);
  if (INVALIDVALUE) return def;
  if (text.empty()) return def;  // the platform converter refuses the empty text
  if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
  if (v >= 0 && v <= 4294967295LL && starts_hex(text))
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  return def;
}

int64_t TEXTTOINT64(std::string_view text) {
  if (ZRNFOREIGNINT(text) || text.empty()) throw ConversionError(text);
  const int64_t v = VALSTR(text);
  if (INVALIDVALUE) throw ConversionError(text);
  return v;
}

int32_t TEXTTOINT(std::string_view text) {
  const int32_t r = TEXTTOINTDEF(text, INT32_MIN);
  if (r == INT32_MIN && TEXTTOINTDEF(text, 0) == 0) throw ConversionError(text);
  return r;
}

int32_t PRIORITYCLASS(std::string_view) { return 0; }

// ---- packed keywords ------------------------------------------------------------------------------

int keyword_pos(std::string_view packed, std::string_view word) {
  if (word.empty()) return 0;
  const size_t at = packed.find(word);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int keyword_index(std::string_view packed, std::initializer_list<int> starts,
                  std::string_view word) {
  const int p = keyword_pos(packed, word);
  if (p == 0) return -1;
  int i = 0;
  for (int s : starts) {
    if (s == p) return i;
    ++i;
  }
  return -1;
}

}  // namespace zrn
