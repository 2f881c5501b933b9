// System commands of scripts written for Windows (KILLTASK, EXITWIN, TASKBAR, DRIVE, @DRIVE)
// and @VOLINFO. Where the system has no counterpart the parameters are still checked exactly
// as scripts expect, then failure is reported or nothing is done.
#include <string>

#include "commands/lists/list_hooks.h"
#include "engine/api.h"
#include "engine/run/rt_strings.h"
#include "support/os_path.h"
#include "support/platform_info.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// Text of the last DRIVE failure, read by @DRIVE(ERROR).
std::string GDRIVEERROR;

// @NEW(DRIVE, name): network drives cannot be mounted here; the reason waits for @DRIVE(ERROR).
void new_drive(Level& lv, std::string& result) {
  const std::string name = GETARG(lv);
  if (name.empty()) {
    set_error(2);
    return;
  }
  GDRIVEERROR.clear();
  OK = false;
  result.clear();
  GDRIVEERROR = "DRIVE : backend Linux (mount.cifs/gio) a venir";
}

void reset_drive_error() {
  GDRIVEERROR.clear();
  set_new_kind_handler(NewKind::kDrive, new_drive);
}

void skip_args(Level& lv) {
  while (lv.pos < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

void cmd_killtask(Level& lv) {
  const std::string task = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  // Whether a process id or a task name, nothing is ended: the task list here is empty.
  OK = false;
}

void cmd_exitwin(Level&) {
  if (ERRNO == 0) OK = SHUTDOWNWINDOWS(0);
}

void cmd_taskbar(Level& lv) {
  const std::string word = GETPARAMUC(lv);
  if (ERRNO != 0) return;
  if (word != "HIDE" && word != "SHOW") set_error(14);
}

void cmd_drive(Level& lv) {
  OK = true;
  GDRIVEERROR.clear();
  const std::string verb = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  if (verb == "UNMOUNT" || verb == "CLOSE") {
    GETREQPARAM(lv);  // the drive
    if (ERRNO != 0) return;
    OK = false;
    GDRIVEERROR = "DRIVE : backend Linux (umount/gio) a venir";
  } else if (verb == "MOUNT") {
    GETREQPARAM(lv);  // the drive
    if (ERRNO != 0) return;
    GETREQPARAM(lv);  // the share
    if (ERRNO != 0) return;
    GETPARAM(lv);  // user
    GETPARAM(lv);  // password: never kept
    if (ERRNO != 0) return;
    OK = false;
    GDRIVEERROR = "DRIVE MOUNT = Windows uniquement (en multi-OS, utiliser %D = @new(drive,...))";
  } else {
    set_error(14);
  }
}

void fn_drive(Level& lv, std::string& result) {
  const std::string what = GETARGUC(lv);
  skip_args(lv);
  if (what == "ERROR") result = GDRIVEERROR;
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Drive letters name the one root; anything else is a script path.
std::string volume_path(const std::string& arg) {
  if (arg.empty()) return ".";
  if (arg.size() == 1 && is_ascii_letter(arg[0])) return "/";
  if (arg.size() < 4 && arg.size() >= 2 && is_ascii_letter(arg[0]) && arg[1] == ':') return "/";
  return OSPATH(arg);
}

void fn_volinfo(Level& lv, std::string& result) {
  const std::string path = volume_path(GETARG(lv));
  const std::string letters = upper_ascii(GETARGDEF(lv, "N"));
  skip_args(lv);
  int64_t free_kib = 0, total_kib = 0;
  std::string type_name;
  int32_t type_code = 2;
  uint64_t serial = 0;
  const bool queried = UNIXVOLINFO(path, free_kib, total_kib, type_name, type_code, serial);
  OK = true;
  for (char c : letters) {
    std::string item;
    switch (c) {
      case 'B': case 'N': break;
      case 'F': item = STRVAL(free_kib); break;
      case 'S': item = STRVAL(total_kib); break;
      case 'T': item = RTSTRINGS(type_code); break;
      case 'Y': item = type_name; break;
      case 'Z': item = STRVAL(static_cast<int64_t>(serial)); break;
      default: continue;
    }
    if (!queried) {
      OK = false;
      continue;
    }
    APPENDITEM(result, item);
  }
}

constexpr CommandEntry kCommands[] = {
    {'J', cmd_killtask}, {'=', cmd_exitwin}, {']', cmd_taskbar}, {'n', cmd_drive}};
constexpr FunctionEntry kFunctions[] = {{169, fn_volinfo}, {188, fn_drive}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, reset_drive_error}};

}  // namespace

const HandlerGroup& system_commands_group() {
  static const HandlerGroup g{"system_commands", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
