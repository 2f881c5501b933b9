// Wires the dialog code into the engine: the DIALOG command, the run's start and end steps, the
// safe point for deferred frees after each pump, the window lookup and the system messages.
#include "dialogs/dialog_module.h"

#include "controls/mouse_over.h"
#include "dialogs/bitmap_command.h"
#include "dialogs/dialog_command.h"
#include "dialogs/system_messages.h"
#include "dialogs/window_system.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/appearance.h"
#include "platform/ui/cursor.h"
#include "platform/ui/deferred_free.h"

namespace zrn {
namespace {

class DialogModule : public DialogServices {
 public:
  void CMDDIALOG(Level& lv) override {
    // The toolkit exists from the first DIALOG on; its system messages are hooked then.
    static const bool hooked = (install_system_messages(), true);
    (void)hooked;
    dialog_command(lv);
  }
  void track_mouse_leave() override { zrn::track_mouse_leave(); }
};

void dialogs_start() {
  DLGCLASS.clear();
  GDROPPEDFILES.clear();
  CLICKNAME.clear();
  CLICKURL.clear();
  MOUSEBUTTON.clear();
}

void dialogs_end() {
  run_deferred_frees();
  set_screen_cursor(0);
}

constexpr RunHookEntry kHooks[] = {
    {RunStep::kStartDefaults, dialogs_start},
    {RunStep::kEndDialogs, dialogs_end},
};

}  // namespace

const HandlerGroup& dialogs_group() {
  static const HandlerGroup g{"dialogs", {}, {}, kHooks};
  return g;
}

void install_dialog_module() {
  static DialogModule module;
  use_fixed_appearance();
  set_dialog_services(&module);
  install_group(dialogs_group());
  install_group(bitmap_group());
  set_after_pump_hook(&run_deferred_frees);
  install_window_system();
}

}  // namespace zrn
