/*
 * Thin adapters between the script's arguments and the desktop code. Commands turn a false result
 * into an error text through SETERROR, while functions write their answer into r, where a process
 * id of 0 becomes an empty text.
 */
#include "ext-speech/desktop/desktop_calls.h"

#include "ext-speech/desktop/app_launch.h"
#include "ext-speech/desktop/pill_window.h"
#include "ext-speech/desktop/running_apps.h"
#include "ext-speech/desktop/screens.h"
#include "ext-speech/desktop/system_language.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

void cmd_pill(CommandCall& c) {
  const std::string title = c.args.next();
  // Read one per statement, because C++ leaves the order of evaluation within a call's argument
  // list open.
  const int32_t x = c.args.next_number(0);
  const int32_t y = c.args.next_number(0);
  const int32_t w = c.args.next_number(0);
  const int32_t h = c.args.next_number(0);
  if (!PILLCOMMAND(title, x, y, w, h)) SETERROR("Pill not found");
}

void cmd_activate(CommandCall& c) {
  if (!ACTIVATEAPP(c.args.next_trimmed())) SETERROR("Cannot activate this program");
}

void cmd_launch(CommandCall& c) {
  if (!LAUNCHAPP(c.args.next_trimmed())) SETERROR("Program not found");
}

void fn_monitor(ArgReader& a, std::string& r) {
  const int32_t x = a.next_number(0);
  const int32_t y = a.next_number(0);
  r = MONITORRECT(x, y);
}

void fn_winrect(ArgReader& a, std::string& r) {
  // Consumed but not used: the answer is the pill's rectangle whatever is named.
  a.next();
  r = WINRECTFUNC();
}

void fn_window(ArgReader& a, std::string& r) { r = PROCESSREF(FINDAPP(a.next_trimmed())); }

void fn_front(ArgReader&, std::string& r) { r = PROCESSREF(FRONTOTHERPID()); }

void fn_syslang(ArgReader&, std::string& r) { r = SYSLANGCODE(); }

}  // namespace zrn::voice
