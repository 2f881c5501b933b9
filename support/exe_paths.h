// Where the running program lies and which file carries its compiled script: the executable
// itself, or Contents/Resources/script.zrn7 of the bundle whose Contents/MacOS folder holds it.
// Plain functions; none shows a message or raises.
#pragma once

#include <string>

namespace zrn {

// Full path of the running executable with links resolved; falls back to the unresolved path,
// then to the absolute form of argument 0.
std::string MACSELFPATH();
// The bundle's script file for an executable in a folder named exactly "MacOS", else "". The
// file's existence is not tested.
std::string MACBUNDLESCRIPTPATH(const std::string& exe_path);
// MACBUNDLESCRIPTPATH when that names an existing file (links followed), else exe_path.
std::string MACOVERLAYPATH(const std::string& exe_path);

}  // namespace zrn
