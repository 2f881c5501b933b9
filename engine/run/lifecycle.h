// One run of a script: set-up (STARTRUN), the main level, and the tear-down (ENDRUN) in its fixed
// order. RUNSCRIPT (engine/run/runscript.h) decodes the script and calls these.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/run_state.h"

namespace zrn {

// Sets up the run from SCRIPT (labels, defaults, slot tables, globals, first frame; %1-%9 from
// `args`, the process arguments after the program path, empty ones skipped), then runs the
// script from line 0. Returns with TERM true.
void STARTRUN(const std::vector<std::string>& args);
// Tear-down; safe after a set-up that stopped half-way.
void ENDRUN();
// After STARTRUN: shows the run-time error, if any, in a message box (flags 16).
void report_run_error();
// The message text report_run_error shows ("" when ERRNO is 0).
std::string run_error_message();

// Fills the "%3d"/"%s" fields of a run-time text with `values` in order.
std::string format_rtstring(const std::string& pattern, std::initializer_list<std::string> values);

}  // namespace zrn
