// In-process runs for the other-commands, security and system-information tests: the engine's
// test runner plus a few stand-in commands that put the run into states a test needs.
#pragma once

#include <string>

#include "commands/other/pos_params.h"
#include "support/timers.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {

// DIALOG: pretend a dialog is showing (the run end clears it again).
inline void stand_in_dialog(Level&) { DLGSHOWING = true; }
// WINDOW a, b, c, d: prints what the position reader makes of the parameters.
inline void stand_in_window(Level& lv) {
  GETPOSPARAMS(lv);
  std::string line;
  for (int i = 1; i <= 4; ++i) line += (i > 1 ? " " : "") + std::to_string(POSPARAMS[i]);
  fputs((line + "\n").c_str(), stdout);
}
// SHELL: timer 2 paused in a count-down that started at day 1.0 and ends at day 1.5.
inline void stand_in_timer(Level&) {
  TTimerCell& c = TIMERS[2];
  c.TimerId = 2;
  c.Kind = TTimerKind::tkCtDown;
  c.Paused = true;
  c.StartTime = 1.0;
  c.DueTime = 1.5;
  c.Shown = 0.25;
}
inline constexpr CommandEntry kStandIns[] = {
    {'6', stand_in_dialog}, {'f', stand_in_window}, {'Z', stand_in_timer}, {'N', test_option}};

// As run(), with the stand-in commands.
inline const HandlerGroup kStandInGroup{"misc-test", kStandIns, {}};

inline RunResult run_misc(const std::string& source) {
  return run_with_groups(source, {&kStandInGroup});
}

struct ScriptRow {
  const char* label;
  const char* script;
  const char* out;
  int32_t error;
};

inline void check_script_rows(std::initializer_list<ScriptRow> rows) {
  for (const ScriptRow& row : rows) {
    const RunResult r = run_misc(row.script);
    EXPECT_EQ(r.errno_value, row.error) << row.label;
    EXPECT_EQ(r.out, row.out) << row.label;
  }
}

}  // namespace zrn::test
