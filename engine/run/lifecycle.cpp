// STARTRUN and ENDRUN. Module state of other subsystems is reset and freed through the run-step
// hooks their groups register, at the places of the fixed order below.
#include "engine/run/lifecycle.h"

#include <unistd.h>

#include <ctime>

#include "engine/dialog_services.h"
#include "engine/events/event_queue.h"
#include "engine/interp/handler_table.h"
#include "engine/interp/level.h"
#include "engine/run/rt_strings.h"
#include "support/format_settings.h"
#include "support/platform_info.h"

namespace zrn {

namespace {

uint32_t initial_seed() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const uint64_t ms_of_day =
      (static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 +
      static_cast<uint64_t>(ts.tv_nsec / 1000000);
  return static_cast<uint32_t>((ms_of_day << 7) ^ static_cast<uint64_t>(TICKCOUNTMS()) ^
                               static_cast<uint64_t>(getpid()));
}

void set_run_defaults() {
  if (TITLE.empty()) TITLE = "Quorvane";
  LANGID = UNIXLANGID();
  H_WND = 0;
  CONSOLEOPEN = false;
  GRNDSEED = initial_seed();
  REGBUFSIZE = 256;
  SLEEPTIME = 50;
  HOTKEYNAME.clear();
  ERRNO = 0;
  ERRSTR.clear();
  ERRDETAIL.clear();
  LINENO = 0;
  TERRNO = 0;
  TERRLINE = 0;
  ERRLINE = 0;
  IN_IFSKIP = false;
  TERM = false;
  RESET = false;
  SHTDNLABEL = "CLOSE";
  FIELDSEP = '|';
  TIPWIDTH = 320;
  TFormatSettings& fs = FORMATSETTINGS();
  DEFAULTDATESEPARATOR = fs.date_separator;
  DEFAULTSHORTDATEFORMAT = fs.short_date_format;
  DEFAULTTIMESEPARATOR = fs.time_separator;
  DEFAULTDECIMALSEPARATOR = fs.decimal_separator;
  fs.two_digit_year_century_window = 80;
  THEMESACTIVE = false;
  TRACE = false;
  TRACEFILENAME.clear();
  TRLN = 0;
  LASTTRLN = 0;
  DLGSHOWING = false;
  ACTIVEDLG = -1;
  DLGSCALE = 0;
  COLORDLGMODE = "NORMAL";
  COLORDLGCUSTOM = "AUTO";
  FONTDLGOPTIONS.fill(false);
  MOUSEINCONTROL = nullptr;
  MSGID.fill(0);
}

}  // namespace

void STARTRUN(const std::vector<std::string>& args) {
  // A declaration beyond what a compiled script can hold is clamped, so a damaged count can
  // neither allocate without bound nor go negative.
  int32_t declared = build_label_index(SCRIPT);
  if (declared < 0) declared = 0;
  if (declared > kMaxGlobals) declared = kMaxGlobals;
  MAXVARS = declared;
  set_run_defaults();
  run_hooks(RunStep::kStartDefaults);
  run_hooks(RunStep::kStartSlots);
  GLOB_VAR.assign(static_cast<size_t>(MAXVARS), std::string());
  LLEVEL = 1;
  LOC_VAR[1] = std::make_unique<TLocVars>();
  OPENEVENTQUEUE();
  run_hooks(RunStep::kStartEvents);
  // %1-%9 come from the process arguments themselves, so a quoted or blank-holding argument
  // stays one parameter; empty arguments are skipped and further ones not kept.
  int n = 0;
  for (const std::string& a : args) {
    if (a.empty()) continue;
    if (n == 9) break;
    LOC_VAR[1]->v[static_cast<size_t>(n++)] = a;
  }
  EXECUTESCRIPT(SCRIPT, LINENO);
  TERM = true;
}

void ENDRUN() {
  run_hooks(RunStep::kEndHelp);
  // Dialogs write their saved values into the settings file, so they go before it is saved.
  TERM = true;
  free_all_dialogs();
  run_hooks(RunStep::kEndDialogs);
  run_hooks(RunStep::kEndSettings);
  run_hooks(RunStep::kEndTimers);
  run_hooks(RunStep::kEndFiles);
  run_hooks(RunStep::kEndDocuments);
  run_hooks(RunStep::kEndAi);
  run_hooks(RunStep::kEndLists);
  for (; LLEVEL >= 1; --LLEVEL) LOC_VAR[LLEVEL].reset();
  LLEVEL = 0;
  GLOB_VAR.clear();
  build_label_index(TScript());
  CLOSEEVENTQUEUE();
  run_hooks(RunStep::kEndEvents);
  run_hooks(RunStep::kEndLibraries);
  SCRIPT.clear();
}

}  // namespace zrn
