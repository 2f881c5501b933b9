#include "engine/run/runscript.h"

#include "engine/run/rt_strings.h"
#include "engine/run/script_decode.h"
#include "support/gui/msgbox.h"
#include "support/platform_info.h"

namespace zrn {
namespace {

constexpr const char* kApplicationTitle = "Quorvane";
constexpr uint16_t kStopIcon = 16;

}  // namespace

void RUNSCRIPT(const std::string& command_line, std::string& script_blob,
               const std::vector<std::string>& args) {
  (void)command_line;
  (void)args;
  USETAPPLICATIONAPPWINDOW();
  // The language is needed before the run starts: the corrupt-script box is already localised.
  LANGID = UNIXLANGID();

  std::vector<std::string> SCRIPT;
  if (!DECODESCRIPT(script_blob, SCRIPT)) {
    MSGBOX(kApplicationTitle, RTSTRING(1), kStopIcon);
    return;
  }
  // The interpreter takes over from here once it exists: the lines are decoded and restored.
}

}  // namespace zrn
