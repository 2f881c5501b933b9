// zrnrun: finds the compiled script in its container, checks the trailer and hands the script to
// the run. No container or a bad trailer ends the process with exit code 1 and no message; the
// application object (and with it any need of a display) comes only after these checks.
#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "dialogs/dialog_module.h"
#include "engine/run/runscript.h"
#include "engine/startup/container.h"

namespace zrn {
namespace {

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

int RUNTIMEMAIN(int argc, char** argv) {
  std::string script_blob;
  if (!read_script_container(OVLRESPATH(), script_blob)) return 1;

  std::vector<std::string> args(argv, argv + argc);
  std::string command_line = build_command_line(args);

  // Console scripts run on machines without a display.
  if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY") && std::getenv("QT_QPA_PLATFORM") == nullptr)
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt reads options such as -platform from its argument vector: the script's arguments must not
  // reach it, so the application object sees argument 0 alone.
  static int qt_argc = 1;
  static char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);

  register_builtin_handlers();
  install_dialog_module();
  RUNSCRIPT(command_line, script_blob, args);
  script_blob.clear();
  return 0;
}

}  // namespace
}  // namespace zrn

int main(int argc, char** argv) { return zrn::RUNTIMEMAIN(argc, argv); }
