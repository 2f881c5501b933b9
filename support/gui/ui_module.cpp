// Finding the user-interface table: linked in, or loaded once on the main thread.
#include "support/gui/ui_module.h"

#include <atomic>
#include <thread>

#include "support/gui/gui_application.h"

namespace zrn {
namespace {

// Written once on the main thread; other threads may read it.
std::atomic<const UiModule*> g_module{nullptr};
const UiModule* (*g_loader)() = nullptr;
std::thread::id g_loader_thread;
bool g_load_tried = false;

const UiModule* linked() {
  const UiModule* m = g_module.load(std::memory_order_acquire);
  if (!m && zrn_linked_ui_module != nullptr) {
    m = zrn_linked_ui_module();
    g_module.store(m, std::memory_order_release);
  }
  return m;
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
  const UiModule* m = g_loader();
  g_module.store(m, std::memory_order_release);
  if (m && m->install_dialogs) m->install_dialogs();
  return m;
}

const UiModule* application_ui(ApplicationKind at_least) {
  const UiModule* m = loaded_ui_module();
  if (!m || m->application_kind() < at_least) return nullptr;
  return m;
}

}  // namespace zrn
