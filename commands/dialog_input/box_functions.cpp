// The @functions that ask the user through a box or the folder chooser (@MSGBOX, @INPUT,
// @DIRDLG) and those that read the keyboard, the mouse and the last event (@KEY, @MOUSEPOS,
// @MOUSEDOWN, @MSGPARAMS). None of them needs a dialog.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/dialog_input/dialog_input_group.h"
#include "commands/dialog_input/pointer_state.h"
#include "engine/api.h"
#include "engine/run/rt_strings.h"
#include "support/gui/folder_dialog.h"
#include "support/gui/input_box.h"
#include "support/ascii.h"
#include "support/gui/msgbox.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

constexpr std::string_view kMsgBoxWords =
    "OKOKCANCELYESNOYESNOCANCELTRYCONTINUERETRYCANCELERRORQUESTIONINFORMATIONWARNINGDEF2DEF3"
    "SYSTEMABORTRETRYIGNORE";

// A word of the table replaces one group of flag bits; the mask keeps the other groups.
struct MsgBoxWord {
  int pos;
  uint32_t keep;
  uint32_t value;
};
constexpr MsgBoxWord kMsgBoxEffects[] = {
    {1, 0xFFFFF0, 0},     {3, 0xFFFFF0, 1},     {11, 0xFFFFF0, 4},   {16, 0xFFFFF0, 3},
    {21, 0xFFFFF0, 6},    {38, 0xFFFFF0, 5},    {49, 0xFFFF0F, 16},  {54, 0xFFFF0F, 32},
    {62, 0xFFFF0F, 64},   {73, 0xFFFF0F, 48},   {80, 0xFFF0FF, 256}, {84, 0xFFF0FF, 512},
    {88, 0xFF0FFF, 4096}, {94, 0xFFFFF0, 2},
};

uint32_t apply_msgbox_word(uint32_t flags, const std::string& word) {
  const int pos = keyword_pos(kMsgBoxWords, word);
  for (const MsgBoxWord& w : kMsgBoxEffects) {
    if (w.pos == pos) return (flags & w.keep) | w.value;
  }
  const int64_t v = VALSTR(word);
  return INVALIDVALUE ? 1u : static_cast<uint32_t>(v) & 0xFFFFFF;
}

void fn_msgbox(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  const std::string title = GETARGDEF(lv, TITLE);
  uint32_t flags = 0;
  for (std::string word = GETARGUC(lv); !word.empty(); word = GETARGUC(lv)) {
    flags = apply_msgbox_word(flags, word);
  }
  r = STRVAL(MSGBOX(title, text, static_cast<uint16_t>(flags & 0xFFFF)));
}

void fn_input(Level& lv, std::string& r) {
  const std::string prompt = GETARG(lv);
  r = GETARG(lv);
  if (prompt.empty()) {
    ERRNO = 11;
    return;
  }
  const bool password = GETARGUC(lv) == "PASSWORD";
  OK = INPUTBOX(TITLE, prompt, r, password);  // a cancel leaves the default text in r
}

void fn_dirdlg(Level& lv, std::string& r) {
  const std::string caption = GETARGDEF(lv, RTSTRING(6));
  std::string folder = GETARG(lv);
  (void)GETARG(lv);  // the new-folder flag: the chooser always offers a new folder
  if (SELECTFOLDERDLG(caption, folder)) r = folder;
  OK = !r.empty();
}

void fn_key(Level& lv, std::string& r) {
  const uint8_t code = static_cast<uint8_t>(SHORTCUTFROMTEXT(GETARGUC(lv)) & 0xFF);
  if (code == 0) {
    ERRNO = 13;
    return;
  }
  r.push_back('\x1F');
  r.push_back(static_cast<char>(code));
}

void fn_mousepos(Level& lv, std::string& r) {
  const std::string letters = ascii_upper_copy(GETARGDEF(lv, "XY"));
  const CursorPos p = cursor_screen_pos();
  for (char c : letters) {
    if (c == 'X') APPENDITEM(r, STRVAL(p.x));
    if (c == 'Y') APPENDITEM(r, STRVAL(p.y));
  }
}

void fn_mousedown(Level& lv, std::string& r) {
  const std::string letters = ascii_upper_copy(GETARGDEF(lv, "L"));
  MOUSEBTN = mouse_buttons_down();
  static constexpr char kButtons[] = {'L', 'M', 'R'};
  for (char c : letters) {
    for (size_t b = 0; b < 3; ++b) {
      if (c == kButtons[b] && MOUSEBTN[b]) APPENDITEM(r, std::string_view(&kButtons[b], 1));
    }
  }
}

void fn_msgparams(Level& lv, std::string& r) {
  const std::string letters = ascii_upper_copy(GETARGDEF(lv, "WL"));
  for (char c : letters) {
    if (c == 'W') APPENDITEM(r, STRVAL(EVENT_WP));
    if (c == 'L') APPENDITEM(r, STRVAL(EVENT_LP));
  }
}

constexpr FunctionEntry kFunctions[] = {
    {70, fn_dirdlg},     {109, fn_input},    {112, fn_key},       {123, fn_mousedown},
    {124, fn_mousepos},  {125, fn_msgbox},   {126, fn_msgparams},
};

}  // namespace

const HandlerGroup& input_functions_group() {
  static const HandlerGroup g{"input-functions", {}, kFunctions};
  return g;
}

}  // namespace zrn
