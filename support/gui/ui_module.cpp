// Finding the user-interface table: linked in, or loaded once on the main thread.
#include "support/gui/ui_module.h"

#include <thread>

#include "support/gui/gui_application.h"

namespace zrn {
namespace {

const UiModule* g_module = nullptr;
const UiModule* (*g_loader)() = nullptr;
std::thread::id g_loader_thread;
bool g_load_tried = false;

const UiModule* linked() {
  if (!g_module && zrn_linked_ui_module != nullptr) g_module = zrn_linked_ui_module();
  return g_module;
}

}  // namespace

void set_ui_module_loader(const UiModule* (*loader)()) {
  g_loader = loader;
  g_loader_thread = std::this_thread::get_id();
}

const UiModule* loaded_ui_module() { return linked(); }

const UiModule* ui_module() {
  if (const UiModule* m = linked()) return m;
  // The toolkit must start on the thread that runs its event loop.
  if (g_load_tried || g_loader == nullptr || std::this_thread::get_id() != g_loader_thread)
    return nullptr;
  g_load_tried = true;
  g_module = g_loader();
  if (g_module && g_module->install_dialogs) g_module->install_dialogs();
  return g_module;
}

const UiModule* application_ui(ApplicationKind at_least) {
  const UiModule* m = loaded_ui_module();
  if (!m || m->application_kind() < at_least) return nullptr;
  return m;
}

}  // namespace zrn
