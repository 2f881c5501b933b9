// One run of a compiled script: language, unpacking, the run itself, the error report, tear-down.
#pragma once

#include <string>
#include <vector>

namespace zrn {

// `command_line` is the text start-up built; `script_blob` the compiled script from the
// container; `args` the process arguments (argument 0 first). Returns when the script has ended.
void RUNSCRIPT(const std::string& command_line, std::string& script_blob,
               const std::vector<std::string>& args);

}  // namespace zrn
