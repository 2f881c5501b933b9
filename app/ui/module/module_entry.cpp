// The entry point of the user-interface module the runtime loads on first need.
#include "app/ui/ui_tables.h"
#include "dialogs/dialog_module.h"

extern "C" __attribute__((visibility("default"))) const zrn::UiModule* zrn_ui_module_entry() {
  static const zrn::UiModule table = [] {
    zrn::UiModule t = zrn::full_ui_table();
    t.install_dialogs = &zrn::install_dialog_module;
    return t;
  }();
  return &table;
}
