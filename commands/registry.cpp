// Fills the interpreter's opcode and function-code arrays from every group's table, explicitly
// and in this order (no static-constructor registration: its order is not defined). A group
// listed later replaces an earlier group's handler for the same code.
#include "commands/registry.h"

#include "engine/interp/handler_table.h"

namespace zrn {

// Declarations of the groups' tables, one line each (the group's own file defines it).
const HandlerGroup& arith_group();
const HandlerGroup& dates_group();
const HandlerGroup& libcall_group();
const HandlerGroup& json_group();
const HandlerGroup& zip_group();
const HandlerGroup& ai_group();
const HandlerGroup& strings_group();
const HandlerGroup& language_group();
const HandlerGroup& list_command_group();
const HandlerGroup& list_functions_group();
const HandlerGroup& events_group();
const HandlerGroup& timer_group();
const HandlerGroup& option_group();
const HandlerGroup& registry_ini_group();
const HandlerGroup& xmldoc_group();
const HandlerGroup& fileio_group();
const HandlerGroup& file_directory_group();
const HandlerGroup& run_group();
const HandlerGroup& play_group();
const HandlerGroup& system_commands_group();
const HandlerGroup& ext_libs_group();
const HandlerGroup& extensions_group();
const HandlerGroup& other_group();
const HandlerGroup& security_group();
const HandlerGroup& sysinfo_group();
const HandlerGroup& input_functions_group();
const HandlerGroup& chooser_functions_group();
const HandlerGroup& window_group();

void register_builtin_handlers() {
  clear_handlers();
  const HandlerGroup* groups[] = {
      &engine_flow_group(),
      &engine_inline_functions_group(),
      &engine_parse_group(),
      &engine_file_function_group(),
      &engine_console_group(),
      &arith_group(),
      &dates_group(),
      &libcall_group(),
      &json_group(),
      &zip_group(),
      &ai_group(),
      &strings_group(),
      &language_group(),
      &list_command_group(),
      &list_functions_group(),
      &events_group(),
      &timer_group(),
      &option_group(),
      &registry_ini_group(),
      &xmldoc_group(),
      &fileio_group(),
      &file_directory_group(),
      &run_group(),
      &play_group(),
      &system_commands_group(),
      &ext_libs_group(),
      &extensions_group(),
      &other_group(),
      &security_group(),
      &sysinfo_group(),
      &input_functions_group(),
      &chooser_functions_group(),
      &window_group(),
  };
  for (const HandlerGroup* group : groups) install_group(*group);
}

}  // namespace zrn
