// The WINDOW command and the @WIN functions over the runtime's own windows (its dialogs and
// their elements); windows of other programs are never found, so acting on them reports failure
// and asking about them gives an empty text.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/other/pos_params.h"
#include "engine/api.h"
#include "support/ascii.h"
#include "support/platform_info.h"
#include "support/text_helpers.h"
#include "support/window_lookup.h"

namespace zrn {
namespace {

// The verbs are joined into one string, and a verb is known by the position, counted from 1, where
// it starts. Neighbours share letters: CLOSE starts at 41 and SEND at 44, inside CLOSE, while
// ONTOP starts at 36 on the last two letters of POSITION. A verb inserted in the middle shifts the
// numbers in kWinCtrlVerbs and in the switch of cmd_window.
constexpr std::string_view kWindowVerbs =
    "ACTIVATEMAXIMIZEICONIZENORMALPOSITIONTOPCLOSENDHIDESETTEXTRCLICKFLASH";

// Verbs that are one WINCTRL action; OK says whether the window was found.
struct WinCtrlVerb {
  int pos;
  int32_t action;
};
constexpr WinCtrlVerb kWinCtrlVerbs[] = {
    {1, -3}, {9, 3}, {17, 2}, {24, 1}, {36, -2}, {41, -1}, {48, 0},
};

// The handle is written as a signed number, so one with its top bit set comes out negative after
// the "%".
std::string handle_text(uint64_t h) { return "%" + STRVAL(static_cast<int64_t>(h)); }

// A text set by a script may hold a NUL; what follows it is dropped, so "ab", NUL, "c" gives "ab".
std::string cut_at_nul(std::string s) {
  const size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

// Verb and window are both read before the verb is looked up, so a missing window parameter is
// reported ahead of an unknown verb. The table is tried first, then the switch takes the verbs
// that need further parameters.
void cmd_window(Level& lv) {
  const std::string verb = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  const std::string spec = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const int pos = keyword_pos(kWindowVerbs, verb);
  for (const WinCtrlVerb& v : kWinCtrlVerbs) {
    if (v.pos == pos) {
      OK = WINCTRL(spec, v.action) != 0;
      return;
    }
  }
  switch (pos) {
    case 30:
      GETPOSPARAMS(lv);
      if (ERRNO != 0) return;
      OK = POSITIONWIN(spec, POSPARAMS[1], POSPARAMS[2], POSPARAMS[3], POSPARAMS[4]);
      break;
    case 44: {
      const std::string keys = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      OK = SENDWIN(spec, keys);
      break;
    }
    case 52: {
      const std::string text = GETPARAM(lv);
      // A window that is not found, or has no control of its own, leaves everything as it was, and
      // OK is not written here.
      if (OwnControl* c = WINOWNCONTROL(FINDWIN(spec))) c->set_text(text);
      break;
    }
    case 59:
    case 60: {
      const std::string x = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      const std::string y = GETREQPARAM(lv);
      if (ERRNO != 0) return;
      (void)VALSTR(x);  // no clicks are sent to windows here
      (void)VALSTR(y);
      break;
    }
    case 65: (void)FINDWIN(spec); break;
    default: ERRNO = 14; break;
  }
}

// Adds one item for each letter, in the order given. An unknown letter adds an empty item, so the
// later items keep their places. Handle 0 leaves r as it came.
void window_info(uint64_t handle, std::string_view letters, std::string& r) {
  if (handle == 0) return;
  const OwnControl* c = WINOWNCONTROL(handle);
  for (char letter : letters) {
    switch (ascii_upper(letter)) {
      case 'C': APPENDITEM(r, c ? cut_at_nul("#" + WINCLASSOF(*c)) : std::string()); break;
      case 'I': APPENDITEM(r, handle_text(handle)); break;
      case 'N': APPENDITEM(r, c ? cut_at_nul(WINTEXTOF(*c)) : std::string()); break;
      default: APPENDITEM(r, ""); break;
    }
  }
}

void fn_winactive(Level& lv, std::string& r) {
  const std::string letters = GETARGDEF(lv, "N");
  // The hook may be unset on a platform, so it is tested before it is called.
  window_info(window_system().foreground ? window_system().foreground() : 0, letters, r);
}

void fn_winclass(Level& lv, std::string& r) { window_info(FINDWIN(GETARG(lv)), "C", r); }
void fn_wintext(Level& lv, std::string& r) { window_info(FINDWIN(GETARG(lv)), "N", r); }

void fn_winpos(Level& lv, std::string& r) {
  const uint64_t h = FINDWIN(GETARG(lv));
  const std::string letters = GETARGUC(lv);
  // The value -1 stands for nothing read, so OK ends false when the window, the letters or the
  // rectangle is lacking.
  int64_t value = -1;
  WinRect rect;
  int32_t state = 0;
  const OwnControl* c = WINOWNCONTROL(h);
  if (c && !letters.empty() && WINRECTOF(*c, rect, state)) {
    for (char letter : letters) {
      switch (letter) {
        case 'L': value = rect.left; break;
        case 'T': value = rect.top; break;
        // Widened before subtracting: right 2147483647 and left -1 give 2147483648, which 32 bits
        // cannot hold.
        case 'W': value = static_cast<int64_t>(rect.right) - rect.left; break;
        case 'H': value = static_cast<int64_t>(rect.bottom) - rect.top; break;
        case 'S': value = state; break;
        default: ERRNO = 13; break;
      }
      // The break inside the switch leaves only the switch. Without this test, "LQ" with left 10
      // would add 10 a second time for the unknown Q.
      if (ERRNO != 0) break;
      APPENDITEM(r, STRVAL(value));
    }
  }
  OK = value != -1;
}

void fn_winexists(Level& lv, std::string& r) {
  uint64_t h = FINDWIN(GETARG(lv));
  const std::string child = GETARG(lv);
  // With a child named, its handle replaces the window's, and 0 for a child that is not found
  // leaves the result empty.
  if (!child.empty() && h != 0) h = FINDCHILD(h, child);
  if (h != 0) r = handle_text(h);
}

void fn_winatpoint(Level& lv, std::string& r) {
  const int64_t x = GETINTARG(lv);
  // OK carries the outcome of the last integer argument, so it must be tested before the next one
  // is read.
  if (!OK) {
    ERRNO = 13;
    return;
  }
  const int64_t y = GETINTARG(lv);
  if (!OK) {
    ERRNO = 13;
    return;
  }
  uint64_t h = 0;
  // Without the range test, narrowing would turn an x of 4294967297 into 1 and ask about the wrong
  // point. Points out of range get handle 0.
  const bool in_range = x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX;
  if (in_range && window_system().at_point) {
    h = window_system().at_point(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }
  r = handle_text(h);
}

void fn_window(Level& lv, std::string&) { (void)FINDWIN(GETARG(lv)); }

void fn_windir(Level& lv, std::string& r) {
  const std::string name = GETARGDEF(lv, "W");
  // WINDOWS starts at 1, SYSTEM at 7 and TEMP at 10, sharing letters with SYSTEM. The first two
  // leave the result empty. Only the comparison uses capitals; XDGDIR gets the name as written.
  switch (keyword_pos("WINDOWSYSTEMP", ascii_upper_copy(name))) {
    case 1:
    case 7: break;
    case 10: {
      r = GETENVIRONMENTVAR("TMPDIR");
      // Trailing slashes are then cut, so "/var/tmp//" becomes "/var/tmp", while a lone "/" stays.
      if (r.empty()) r = "/tmp";
      while (r.size() > 1 && r.back() == '/') r.pop_back();
      break;
    }
    default: r = XDGDIR(name); break;
  }
}

// A message parameter: its number, or else the address of the text, which the receiver reads
// as a NUL-terminated text while the call lasts.
int64_t message_param(std::string& text) {
  // The number is read before the NULs are appended, as they would become part of the text.
  // INVALIDVALUE belongs to this call.
  const int64_t v = VALSTR(text);
  const bool number = !text.empty() && !INVALIDVALUE;
  // Appending may move the buffer, so the address is taken only afterwards. The caller must keep
  // the string alive and unchanged while the address is in use.
  text.append(4, '\0');
  if (number) return v;
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str()));
}

void fn_sendmsg(Level& lv, std::string& r) {
  const uint64_t h = FINDWIN(GETARG(lv));
  const int64_t message = GETINTARG(lv);
  // Kept at once, because OK is shared state that later argument reads may change.
  const bool message_ok = OK;
  std::string wparam = GETARG(lv);
  std::string lparam = GETARG(lv);
  if (!message_ok || message <= 0 || message > INT32_MAX) {
    ERRNO = 13;
    return;
  }
  // Both strings are locals of this function, so an address returned here stays valid until
  // send_message comes back.
  const int64_t wp = message_param(wparam);
  const int64_t lp = message_param(lparam);
  int64_t answer = 0;
  if (h != 0 && WINOWNCONTROL(h) && window_system().send_message) {
    // The cast loses nothing, since the message was limited to 1 through INT32_MAX above. Without
    // a window of the runtime's own the answer stays 0.
    answer = window_system().send_message(h, static_cast<int32_t>(message), wp, lp);
  }
  r = STRVAL(answer);
}

// The lookup asks the engine for dialog numbers and element names.
void install_lookup_hooks() {
  WINDLGHANDLE = dialog_window_handle;
  WINELEMHANDLE = element_window_handle;
}

constexpr CommandEntry kCommands[] = {{'f', cmd_window}};
constexpr FunctionEntry kFunctions[] = {
    {148, fn_sendmsg},  {170, fn_winactive}, {171, fn_winatpoint}, {172, fn_winclass},
    {173, fn_windir},   {174, fn_window},    {175, fn_winexists},  {176, fn_winpos},
    {177, fn_wintext},
};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, install_lookup_hooks}};

}  // namespace

const HandlerGroup& window_group() {
  static const HandlerGroup g{"window", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
