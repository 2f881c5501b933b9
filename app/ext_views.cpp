#include "app/ext_views.h"

#include "support/gui/ui_module.h"

extern "C" {

__attribute__((visibility("default"))) void* zrn_host_view(uint64_t handle) {
  // Without the user-interface module no window exists, so no handle can name one.
  const zrn::UiModule* ui = zrn::loaded_ui_module();
  return ui ? ui->host_view(handle) : nullptr;
}

__attribute__((visibility("default"))) uint64_t zrn_host_register_view(void* widget) {
  const zrn::UiModule* ui = zrn::ui_module();
  return ui && widget ? ui->host_register_view(widget) : 0;
}

}
