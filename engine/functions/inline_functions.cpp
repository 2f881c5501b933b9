// The @functions the dispatcher answers itself: constants and key markers, text and name
// helpers, the command line, events, clicks, the clipboard and the dialog queries.
#include <algorithm>
#include <charconv>

#include "engine/api.h"
#include "engine/params/number_memo.h"
#include "engine/run/message_box.h"
#include "support/case_map.h"
#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"
#include "support/numbers.h"
#include "support/text_helpers.h"
#include "support/utf8.h"

namespace zrn {

namespace {

// Builds 0x1F, open, keys, 0x1F, close, so fn_ctrl (250, 251) turns "A" into the bytes 1F FA 41 1F
// FB. The pieces are appended, so text already in r stays in front of them.
void wrap_keys(Level& lv, std::string& r, unsigned char open, unsigned char close) {
  const std::string keys = GETARG(lv);
  r.push_back('\x1f');
  r.push_back(static_cast<char>(open));
  r += keys;
  r.push_back('\x1f');
  r.push_back(static_cast<char>(close));
}

void fn_adjust(Level& lv, std::string& r) { r = STRADJ(GETARG(lv)); }
void fn_alt(Level& lv, std::string& r) { wrap_keys(lv, r, 252, 253); }
void fn_ctrl(Level& lv, std::string& r) { wrap_keys(lv, r, 250, 251); }
void fn_shift(Level& lv, std::string& r) { wrap_keys(lv, r, 248, 249); }

void fn_ask(Level& lv, std::string& r) {
  const std::string q = GETARG(lv);
  set_truth(r, engine_message_box(TITLE, q, 36) == 6);
}

void fn_query(Level& lv, std::string& r) {
  const std::string q = GETARG(lv);
  set_truth(r, engine_message_box(TITLE, q, 33) == 1);
}

// Both arguments are read into locals before the test. With the reads inside the condition, &&
// would skip the second one whenever the first is empty.
void fn_both(Level& lv, std::string& r) {
  const std::string a = GETARG(lv);
  const std::string b = GETARG(lv);
  set_truth(r, !a.empty() && !b.empty());
}

void fn_chr(Level& lv, std::string& r) {
  // INVALIDVALUE reports on this conversion, so it is tested before anything else can convert. A
  // bad number clears OK and leaves r untouched, without setting ERRNO as step_integer does.
  const int64_t v = VALSTR(GETARG(lv));
  if (INVALIDVALUE) {
    OK = false;
    return;
  }
  r = U8CHR(v);
}

void fn_click(Level& lv, std::string& r) {
  const std::string letters = upper_ascii(GETARGDEF(lv, "XY"));
  for (char c : letters) {
    switch (c) {
      case 'B': APPENDITEM(r, MOUSEBUTTON); break;
      case 'N': APPENDITEM(r, CLICKNAME); break;
      case 'X': APPENDITEM(r, STRVAL(MOUSEX)); break;
      case 'Y': APPENDITEM(r, STRVAL(MOUSEY)); break;
      // R takes four more arguments from the line, in the order top, left, bottom, right, with 0
      // for one that is not a number. The edges count as inside: with 10, 20, 30, 40 the point
      // X=20, Y=30 gives "1". Outside, an empty item is appended.
      case 'R': {
        int32_t v[4];
        for (int32_t& x : v) x = TEXTTOINTDEF(GETARG(lv), 0);
        const bool inside = v[0] <= MOUSEY && MOUSEY <= v[2] && v[1] <= MOUSEX && MOUSEX <= v[3];
        APPENDITEM(r, inside ? "1" : "");
        break;
      }
      case 'U': r = CLICKURL; break;
      default: break;
    }
  }
}

void fn_clipbrd(Level& lv, std::string& r) {
  const std::string kind = upper_ascii(GETARG(lv));
  // The application must be set up before application_ui is asked for its module, which can still
  // be null afterwards.
  ensure_gui_application();
  // No application object (a unit test, a failed start): the clipboard is empty.
  const UiModule* ui = application_ui();
  if (!ui) return;
  if (kind == "BITMAP") {
    set_truth(r, ui->clipboard_has_image());
  } else {
    ui->clipboard_text(r);
  }
}

// Positions count from 1 and both ends are included: 3 and 5 on "abcdef" become substr(2, 3),
// "cde". A first position below 1 is raised to 1, and a last one before the first gives an empty
// result.
void fn_cmdline(Level& lv, std::string& r) {
  int64_t first = TEXTTOINTDEF(GETARG(lv), 1);
  const int64_t last = TEXTTOINTDEF(GETARG(lv), 512);
  if (first < 1) first = 1;
  if (last < first) return;
  if (U8ISASCII(COMMANDLINE)) {
    // substr throws when its start lies beyond the end, so a first position past the text returns
    // here with r unchanged.
    if (first > static_cast<int64_t>(COMMANDLINE.size())) return;
    r = COMMANDLINE.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  } else {
    r = U8COPY(COMMANDLINE, first, last - first + 1);
  }
}

// The argument's value is dropped here and in the next three; GETARG is called only for its effect
// on the level. fn_tab differs: it keeps the argument and puts the tab after it.
void fn_cr(Level& lv, std::string& r) { GETARG(lv); r = "\r"; }
void fn_lf(Level& lv, std::string& r) { GETARG(lv); r = "\n"; }
void fn_esc(Level& lv, std::string& r) { GETARG(lv); r = "\x1b"; }
void fn_fsep(Level& lv, std::string& r) { GETARG(lv); r = std::string(1, FIELDSEP); }
void fn_tab(Level& lv, std::string& r) { r = GETARG(lv); r += '\t'; }

void fn_ddeitem(Level& lv, std::string&) { GETARG(lv); ERRNO = 22; }

// Hands the text over once: a second call finds the source empty. The explicit clear is needed
// because a moved-from string has no guaranteed content.
void take_text(Level& lv, std::string& r, std::string& source) {
  GETARG(lv);
  r = std::move(source);
  source.clear();
}
void fn_ddemac(Level& lv, std::string& r) { take_text(lv, r, DDEMAC); }
void fn_hotkey(Level& lv, std::string& r) { take_text(lv, r, HOTKEYNAME); }
void fn_pipe(Level& lv, std::string& r) { take_text(lv, r, PIPEOUTPUT); }

void fn_retcode(Level& lv, std::string& r) { GETARG(lv); r = STRVAL(EXITCODE); }
// OK is looked at after the argument has been read, so a change made to it during that reading
// shows in the result.
void fn_ok(Level& lv, std::string& r) { GETARG(lv); set_truth(r, OK); }

void fn_dlgtext(Level& lv, std::string& r) {
  const std::string name = GETARG(lv);
  if (ScriptDialog* d = active_dialog()) {
    r = d->GETCONTROLTEXT(name);
  } else {
    ERRNO = 22;
  }
}

void fn_focus(Level& lv, std::string& r) {
  GETARG(lv);
  if (ScriptDialog* d = active_dialog()) {
    r = d->focus_name();
  } else {
    ERRNO = 22;
  }
}

void fn_env(Level& lv, std::string& r) {
  const std::string name = GETARG(lv);
  r = GETENVIRONMENTVAR(name);
  if (!r.empty()) return;
  const std::string u = upper_ascii(name);
  // Reached when the variable is unset or empty. Only these two names, in any letter case, have a
  // fallback: TMPDIR, then /tmp. Trailing slashes are cut from the fallback, "/var/tmp//" becoming
  // "/var/tmp", but a lone "/" stays. A value found under the requested name is returned as it is.
  if (u == "TEMP" || u == "TMP") {
    r = GETENVIRONMENTVAR("TMPDIR");
    if (r.empty()) r = "/tmp";
    while (r.size() > 1 && r.back() == '/') r.pop_back();
  }
}

void fn_event(Level& lv, std::string& r) {
  const std::string option = upper_ascii(GETARG(lv));
  // External events are drained first, so that TAKEEVENT can see them in this same call.
  DRAINEXTEVENTS();
  int32_t dialog = 0;
  if (!TAKEEVENT(r, dialog)) return;
  if (option == "D") {
    r += FIELDSEP;
    r += STRVAL(dialog);
  }
}

void fn_expand(Level& lv, std::string& r) { r = EXPANDSTR(GETARG(lv)); }

void fn_ext(Level& lv, std::string& r) {
  r = EXTRACTEXT(GETARG(lv));
  if (!r.empty() && r[0] == '.') r.erase(0, 1);
}

void fn_name(Level& lv, std::string& r) { r = EXTRACTNAME(GETARG(lv)); }
void fn_shortname(Level& lv, std::string& r) { r = SHORTNAME(GETARG(lv)); }
void fn_path(Level& lv, std::string& r) { r = EXTRACTPATH(GETARG(lv)); }

void fn_hex(Level& lv, std::string& r) {
  const int64_t v = VALSTR(GETARG(lv));
  int32_t digits = TEXTTOINTDEF(GETARGDEF(lv, "4"), 4);
  // A width outside 0 to 32 means no padding. The width is a minimum and never shortens: 255 with
  // width 4 gives 00FF, while 74565 stays 12345 with width 2.
  if (digits > 32 || digits < 0) digits = 0;
  // Values that fit 32 bits, signed or unsigned, are cut to 32 bits, so -1 gives FFFFFFFF and not
  // sixteen F digits. Values outside that range show their 64-bit pattern.
  uint64_t u = (v >= -2147483648LL && v <= 4294967295LL)
                   ? static_cast<uint64_t>(static_cast<uint32_t>(v))
                   : static_cast<uint64_t>(v);
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  // The test comes last so that zero still produces one digit.
  do {
    s.insert(s.begin(), kHex[u & 15]);
    u >>= 4;
  } while (u != 0);
  if (static_cast<int32_t>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  r = std::move(s);
}

void fn_len(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  const std::string mode = GETARG(lv);
  const bool bytes = !mode.empty() && (mode[0] == 'B' || mode[0] == 'b');
  r = STRVAL(bytes ? static_cast<int64_t>(text.size()) : U8LENGTH(text));
}

// Simple case mapping code point by code point; malformed bytes are kept as they are.
std::string map_case(std::string_view s, bool upper) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // The loop advances by this length, so it ends only while U8SEQLEN returns at least 1. A
    // length of 1 on a byte of 0x80 or more marks a malformed byte.
    const int len = U8SEQLEN(s, i);
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      char c = static_cast<char>(b);
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      out.push_back(c);
    } else if (len == 1) {
      out.push_back(static_cast<char>(b));
    } else {
      const char32_t cp = u8_decode(s, i, len);
      // One code point maps to one code point, but its encoded length may change, so the size
      // reserved above is only an estimate.
      const char32_t m = upper ? simple_upper(cp) : simple_lower(cp);
      u8_append(out, m);
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

void fn_upper(Level& lv, std::string& r) { r = map_case(GETARG(lv), true); }
void fn_lower(Level& lv, std::string& r) { r = map_case(GETARG(lv), false); }

void fn_mci(Level& lv, std::string&) {
  if (GETARG(lv).empty()) {
    ERRNO = 11;
  } else {
    OK = false;
    ERRNO = 14;
  }
}

// Tests for emptiness alone, unlike the conditions of IF and WHILE, which also take a value of
// blanks as false. The table lists it under two numbers, 130 and 131.
void fn_not(Level& lv, std::string& r) { set_truth(r, GETARG(lv).empty()); }

// Steps the digits in place by one; only the sign of delta is used. The text must be canonical:
// digits without a sign or leading zeros.
void step_canonical(std::string& s, int64_t delta) {
  if (delta > 0) {
    size_t i = s.size();
    while (i > 0 && s[i - 1] == '9') --i;
    // All nines grow by a digit: make room first, so that running out of memory leaves the
    // text as it was for the general path.
    if (i == 0) s.reserve(s.size() + 1);
    // The trailing nines become zeros and the digit before them goes up: "199" turns into "100",
    // then "200". With nines only, "999" becomes "000" and gets a 1 in front.
    std::fill(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), '0');
    if (i == 0) {
      s.insert(s.begin(), '1');
    } else {
      ++s[i - 1];
    }
    return;
  }
  // Zero has to be dealt with before the borrow loop, which relies on meeting a non-zero digit and
  // would otherwise run off the front.
  if (s == "0") {
    s = "-1";
    return;
  }
  size_t i = s.size();
  while (s[i - 1] == '0') s[--i] = '9';  // a canonical number other than 0 has a non-zero digit
  --s[i - 1];
  // A borrow can leave a zero in front: "1000" becomes "1999", then "0999", then "999". The size
  // test keeps the "0" that comes from "1".
  if (s.size() > 1 && s[0] == '0') s.erase(0, 1);
}

// Adds as unsigned, where overflow wraps: the largest int64_t plus 1 becomes the smallest. A
// signed addition would be undefined there.
int64_t stepped(int64_t v, int64_t delta) {
  return static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(delta));
}

// SUCC and PRED of the texts that need no general grammar; false (r unchanged) for the others.
// `r` may be the text `arg` views.
bool step_plain(std::string_view arg, int64_t delta, std::string& r) {
  if (is_canonical_decimal(arg)) {
    // When both are the same text, as in step_and_keep, r already holds the digits and needs no
    // copy.
    if (arg.data() != r.data()) r.assign(arg);
    step_canonical(r, delta);
    return true;
  }
  int64_t v = 0;
  if (!plain_decimal(arg, v)) return false;
  assign_int(r, stepped(v, delta));
  return true;
}

void step_integer(Level& lv, std::string& r, int64_t delta) {
  const std::string arg = GETARG(lv);
  if (step_plain(arg, delta, r)) return;
  // Only texts step_plain refuses get the full conversion. If that fails too, error 25 is set and
  // r keeps what it had.
  const int64_t v = VALSTR(arg);
  if (INVALIDVALUE) {
    ERRNO = 25;
    return;
  }
  assign_int(r, stepped(v, delta));
}
void fn_succ(Level& lv, std::string& r) { step_integer(lv, r, 1); }
void fn_pred(Level& lv, std::string& r) { step_integer(lv, r, -1); }
// False means r was not written: the argument count was not one, or the text needs the general
// grammar that fn_succ handles.
bool fast_succ(std::span<const FastArg> args, std::string& r) {
  return args.size() == 1 && step_plain(args[0].text, 1, r);
}
bool fast_pred(std::span<const FastArg> args, std::string& r) {
  return args.size() == 1 && step_plain(args[0].text, -1, r);
}
// A counter whose kept number does not hold, or whose step carries: stepped as SUCC or PRED
// steps it, and its number kept afresh.
template <int64_t Delta>
[[gnu::noinline]] bool step_and_keep(std::string& text, NumberMemo& memo) {
  if (!is_canonical_decimal(text)) return step_plain(text, Delta, text);
  if (Delta > 0 && text.back() != '9') {
    ++text.back();
  } else if (Delta < 0 && text.back() != '0') {
    --text.back();  // never a leading zero: only "1" has a first digit that is its last
  } else {
    step_canonical(text, Delta);
  }
  int64_t value = 0;
  // The number is read back from the stepped text because the old memo could not be relied on. The
  // value itself is not used here.
  read_and_keep_decimal(memo, text, value);
  return true;
}

// A counter of a loop is stepped where it stands, and so is the number kept beside it: the next
// reading needs no digits.
template <int64_t Delta>
bool step_in_place(std::string& text, NumberMemo& memo) {
  // The shortcut needs a memo that matches this very text and marks it canonical; otherwise the
  // digits have to be examined again.
  if (!memo_holds(memo, text) || !memo.canonical) return step_and_keep<Delta>(text, memo);
  char& last = text.back();
  // Without a carry only the last byte changes, "41" to "42". Text, kept value and the memo's
  // record of the last byte must move together, or the memo would no longer describe the text.
  if (Delta > 0 ? last != '9' : last != '0') {
    last = static_cast<char>(last + Delta);
    memo.value += Delta;
    memo_step_last_byte(memo, text.size(), static_cast<int>(Delta));
  } else {
    step_canonical(text, Delta);  // a carry or a borrow
    // A carry may change several digits and the length, as "99" to "100", so the memo is made
    // anew, still from the kept value and without parsing.
    memo_keep(memo, text, memo.value + Delta);
  }
  return true;
}

void fn_trim(Level& lv, std::string& r) { r = trim_text(GETARG(lv)); }

void fn_zero(Level& lv, std::string& r) {
  const std::string t = GETARG(lv);
  // Texts such as "0.00" count as zero through the conversion. The default of -1 makes text that
  // is no number come out false, which is why empty text is tested separately.
  set_truth(r, t.empty() || t == "0" || ZRNSTRTOFLOATDEF(t, -1) == 0);
}

// Each entry pairs a function number with its handler. SUCC and PRED add a fast form working on
// ready arguments and a stepper that changes a counter where it stands.
constexpr FunctionEntry kFunctions[] = {
    {50, fn_adjust},  {51, fn_alt},     {53, fn_ask},     {56, fn_both},    {57, fn_chr},
    {58, fn_click},   {59, fn_clipbrd}, {60, fn_cmdline}, {63, fn_cr},      {64, fn_ctrl},
    {67, fn_ddeitem}, {68, fn_ddemac},  {73, fn_dlgtext}, {75, fn_env},     {78, fn_esc},
    {79, fn_event},   {80, fn_expand},  {81, fn_ext},     {95, fn_focus},   {100, fn_fsep},
    {105, fn_hex},    {106, fn_hotkey}, {113, fn_len},    {115, fn_lf},     {117, fn_lower},
    {120, fn_mci},    {127, fn_name},   {130, fn_not},    {131, fn_not},    {133, fn_ok},
    {134, fn_path},   {135, fn_pipe},   {137, fn_pred, fast_pred, nullptr, step_in_place<-1>},   {139, fn_query},  {146, fn_retcode},
    {149, fn_shift},  {150, fn_shortname},  {156, fn_succ, fast_succ, nullptr, step_in_place<1>},   {159, fn_tab},    {162, fn_trim},   {164, fn_upper},
    {179, fn_zero},
};

}  // namespace

// The group is built on the first call and the same object is returned from then on. Its command
// list is empty, as only functions are supplied here.
const HandlerGroup& engine_inline_functions_group() {
  static const HandlerGroup g{"engine-inline", {}, kFunctions};
  return g;
}

}  // namespace zrn
