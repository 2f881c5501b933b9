// The scope and first-need rule of the application object; the object itself lives in the
// user-interface module, loaded only when the script first needs the toolkit.
#include "support/gui/gui_application.h"

#include <cstdlib>
#include <thread>

#include "support/gui/ui_module.h"

namespace zrn {

namespace {

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

char* g_argv0 = nullptr;
bool g_scope = false;
std::thread::id g_main_thread;
void (*g_setup)() = nullptr;

}  // namespace

GuiApplicationScope::GuiApplicationScope(char* argv0) {
  g_argv0 = argv0;
  g_scope = true;
  g_main_thread = std::this_thread::get_id();
  // Console scripts run on machines without a display. Set at start, as children started by the
  // script have always seen it.
  if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY") && std::getenv("QT_QPA_PLATFORM") == nullptr)
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

GuiApplicationScope::~GuiApplicationScope() {
  if (const UiModule* ui = loaded_ui_module()) ui->end_application();
  g_scope = false;
}

void ensure_gui_application() {
  if (!g_scope || std::this_thread::get_id() != g_main_thread) return;
  const UiModule* ui = ui_module();
  if (!ui) return;
  if (ui->make_application(g_argv0) && g_setup) g_setup();
}

void set_gui_application_setup(void (*setup)()) { g_setup = setup; }

}  // namespace zrn
