// zrnrun: finds the compiled script in its container, checks the trailer and hands the script to
// the run. No container or a bad trailer ends the process with exit code 1 and no message; the
// application object (and with it any need of a display) comes only after these checks, and only
// when the script first needs the toolkit, which is loaded only then.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runtime_ui.h"
#include "commands/registry.h"
#include "engine/ext/ext_host.h"
#include "engine/run/runscript.h"
#include "engine/startup/container.h"
#include "support/gui/gui_application.h"

namespace zrn {
namespace {

int RUNTIMEMAIN(int argc, char** argv) {
  std::string script_blob;
  if (!read_script_container(OVLRESPATH(), script_blob)) return 1;

  std::vector<std::string> args(argv, argv + argc);
  std::string command_line = build_command_line(args);

  GuiApplicationScope gui(argv[0]);

  register_builtin_handlers();
  install_runtime_ui();
  RUNSCRIPT(command_line, script_blob, args);
  script_blob.clear();
  if (extension_ever_loaded()) {
    // An extension's threads may still be inside its libraries (a model still loading): the
    // static destructors of those libraries, which a normal exit runs, would be torn down
    // under them. Everything of the run is already closed and saved; only output is flushed.
    std::fflush(nullptr);
    ::_exit(0);
  }
  return 0;
}

}  // namespace
}  // namespace zrn

int main(int argc, char** argv) { return zrn::RUNTIMEMAIN(argc, argv); }
