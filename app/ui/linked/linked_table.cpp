// Programs that link the toolkit in (in-process tests) find the table here; they install the
// dialog code themselves.
#include "app/ui/ui_tables.h"

extern "C" const zrn::UiModule* zrn_linked_ui_module() {
  static const zrn::UiModule table = zrn::full_ui_table();
  return &table;
}
