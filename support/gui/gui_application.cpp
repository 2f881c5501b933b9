// The application object behind GuiApplicationScope and ensure_gui_application.
#include "support/gui/gui_application.h"

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <thread>

namespace zrn {

namespace {

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// The toolkit keeps references to its argument count and vector for the object's lifetime.
int g_argc = 1;
char* g_argv[] = {nullptr, nullptr};
bool g_scope = false;
std::thread::id g_main_thread;
std::unique_ptr<QApplication> g_application;
void (*g_setup)() = nullptr;

}  // namespace

GuiApplicationScope::GuiApplicationScope(char* argv0) {
  g_argv[0] = argv0;
  g_scope = true;
  g_main_thread = std::this_thread::get_id();
  // Console scripts run on machines without a display. Set at start, as children started by the
  // script have always seen it.
  if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY") && std::getenv("QT_QPA_PLATFORM") == nullptr)
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

GuiApplicationScope::~GuiApplicationScope() {
  g_application.reset();
  g_scope = false;
}

void ensure_gui_application() {
  if (!g_scope || g_application || QCoreApplication::instance() != nullptr) return;
  if (std::this_thread::get_id() != g_main_thread) return;
  g_application = std::make_unique<QApplication>(g_argc, g_argv);
  if (g_setup) g_setup();
}

void set_gui_application_setup(void (*setup)()) { g_setup = setup; }

}  // namespace zrn
