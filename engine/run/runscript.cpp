// One run of a compiled script: language and title, unpacking, the run itself, the run-time
// error box, and the tear-down, which runs whatever happened before it.
#include "engine/run/runscript.h"

#include "engine/run/lifecycle.h"
#include "engine/run/message_box.h"
#include "engine/run/rt_strings.h"
#include "engine/run/run_state.h"
#include "engine/run/script_decode.h"
#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"
#include "support/platform_info.h"
#include "support/programs.h"
#include "support/text_helpers.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

constexpr const char* kApplicationTitle = "Quorvane";
constexpr int32_t kStopIcon = 16;

// Both only act once the toolkit is there; until then there is no event and no window title.
void qt_pump() {
  if (const UiModule* ui = loaded_ui_module()) ui->process_events();
}

void qt_title(const std::string& title) {
  if (const UiModule* ui = loaded_ui_module()) ui->set_display_name(title);
}

// The application object may come long after TITLE: it starts with the title of that moment.
void qt_setup() { qt_title(TITLE); }

}  // namespace

void RUNSCRIPT(const std::string& command_line, std::string& script_blob,
               const std::vector<std::string>& args) {
  set_message_pump(&qt_pump);
  set_title_hook(&qt_title);
  set_gui_application_setup(&qt_setup);
  USETAPPLICATIONAPPWINDOW();
  TITLE = kApplicationTitle;
  set_application_title(TITLE);
  // The language is needed before the run starts: the corrupt-script box is already localised.
  LANGID = UNIXLANGID();
  TERM = false;
  try {
    SCRIPTFILE = args.empty() ? std::string() : args[0];
    if (!DECODESCRIPT(script_blob, SCRIPT)) {
      engine_message_box(TITLE, RTSTRING(1), kStopIcon);
    } else {
      APPPATH = EXTRACTPATH(SCRIPTFILE);
      COMMANDLINE = command_line;
      const std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(),
                                          args.end());
      STARTRUN(rest);
      report_run_error();
    }
  } catch (const ZrnError& e) {
    if (!TERM) engine_message_box(TITLE, format_rtstring(RTSTRING(4), {e.class_name()}), kStopIcon);
  } catch (const std::exception&) {
    if (!TERM) engine_message_box(TITLE, format_rtstring(RTSTRING(4), {"Exception"}), kStopIcon);
  }
  ENDRUN();
}

}  // namespace zrn
