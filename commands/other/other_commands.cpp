// CLIPBOARD and CONSOLE, and the commands of Windows scripts that have no counterpart here (DDE,
// FONT, HOTKEY, HTMLHELP, ICOTOBMP, LINK, WINHELP, ANDROID): these read and check their
// parameters like working commands, so errors come out the same, and then report failure.
#include <string>

#include "commands/lists/list_hooks.h"
#include "engine/api.h"
#include "support/platform_info.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

constexpr std::string_view kClipboardVerbs = "CLEARAPPENDSET";
constexpr std::string_view kConsoleVerbs = "OPENCLOSE";
constexpr std::string_view kDdeVerbs = "LINKPOKEXECUTERMINATE";

void error_unless_set(int32_t n) {
  if (ERRNO == 0) set_error(n);
}

void cmd_clipboard(Level& lv) {
  const std::string verb = GETREQPARAMUC(lv);
  switch (keyword_pos(kClipboardVerbs, verb)) {
    case 1:
      clipboard_set_text(std::string());
      break;
    case 6: {
      const std::string text = GETPARAM(lv);
      std::string old;
      if (clipboard_get_text(old)) {
        clipboard_set_text(old + "\r\n" + text);
      } else {
        clipboard_set_text(text);
      }
      break;
    }
    case 12:
      clipboard_set_text(GETPARAM(lv));
      break;
    default:
      error_unless_set(14);
      break;
  }
}

void cmd_console(Level& lv) {
  const std::string verb = GETREQPARAMUC(lv);
  switch (keyword_pos(kConsoleVerbs, verb)) {
    case 1:
      if (!CONSOLEOPEN) {
        CONSOLEOPEN = true;
        OK = true;
      }
      break;
    case 5:
      if (CONSOLEOPEN) {
        CONSOLEOPEN = false;
        OK = true;
      }
      break;
    default:
      error_unless_set(14);
      break;
  }
}

void cmd_dde(Level& lv) {
  if (!DLGSHOWING) {
    set_error(22);
    return;
  }
  const std::string verb = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  // LINK and POKE take two parameters, EXECUTE one, TERMINATE none; an unknown verb two.
  const int p = keyword_pos(kDdeVerbs, verb);
  if (p < 13) GETREQPARAM(lv);
  if (ERRNO == 0 && p < 8) GETREQPARAM(lv);
  if (ERRNO != 0) return;
  OK = false;
  set_error(22);
}

void cmd_font(Level& lv) {
  OK = false;
  GETPARAMUC(lv);
  error_unless_set(14);
}

void cmd_hotkey(Level& lv) {
  if (!DLGSHOWING) {
    set_error(22);
    return;
  }
  GETREQPARAMUC(lv);
  if (ERRNO == 0) GETREQPARAMUC(lv);
  if (ERRNO == 0) OK = false;
}

void cmd_htmlhelp(Level& lv) {
  GETREQPARAM(lv);
  if (ERRNO != 0) return;
  // The platform layer names no help library here, so none is ever loaded.
  OK = false;
}

void cmd_icotobmp(Level& lv) {
  OK = true;
  const std::string target = GETPARAM(lv);
  const std::string icon = GETPARAM(lv);
  const int32_t index = TEXTTOINTDEF(GETPARAM(lv), 0);
  const int32_t size = TEXTTOINTDEF(GETPARAM(lv), 16);
  if (ERRNO != 0) return;
  if (target.empty() || icon.empty() || !RTUTILS::EXISTS(icon)) {
    set_error(14);
    return;
  }
  // No icon can be converted on this platform. Saving the empty picture would replace the
  // target with an image of nothing while reporting success, so the target is left alone.
  if (!ICONTOBITMAP(icon, index, size, nullptr, false)) OK = false;
}

void cmd_link(Level& lv) {
  OK = true;
  const std::string verb = GETPARAMUC(lv);
  if (verb != "CREATE") {
    error_unless_set(14);
    return;
  }
  for (int i = 0; i < 3 && ERRNO == 0; ++i) GETREQPARAM(lv);
  for (int i = 0; i < 3 && ERRNO == 0; ++i) GETPARAM(lv);
  if (ERRNO == 0) VALSTR(GETPARAMDEF(lv, "0"));
  if (ERRNO == 0) OK = false;
}

void cmd_winhelp(Level& lv) {
  GETREQPARAM(lv);
  if (ERRNO == 0) GETPARAM(lv);
  if (ERRNO == 0) OK = false;
}

void cmd_android(Level& lv) {
  while (ERRNO == 0 && !lv.at_end()) {
    const size_t before = lv.pos;
    GETPARAM(lv);
    if (lv.pos == before) break;
  }
  OK = false;
}

constexpr CommandEntry kCommands[] = {
    {'2', cmd_clipboard}, {'4', cmd_console}, {'5', cmd_dde},  {'@', cmd_font},
    {'D', cmd_hotkey},    {'E', cmd_htmlhelp}, {'F', cmd_icotobmp}, {'K', cmd_link},
    {'g', cmd_winhelp},   {'o', cmd_android},
};

}  // namespace

const HandlerGroup& other_group() {
  static const HandlerGroup g{"other", kCommands, {}};
  return g;
}

}  // namespace zrn
