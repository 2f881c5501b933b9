/*
 * Finds the compiled script by working backwards from the end of the file: magic, then length,
 * then the script bytes, each read depending on the one before. The command line for the run is
 * built separately, from the arguments alone.
 */
#include "engine/startup/container.h"

#include <cstdint>

#include "engine/startup/container_file.h"
#include "support/exe_paths.h"

namespace zrn {

std::string OVLRESPATH() { return MACOVERLAYPATH(MACSELFPATH()); }

bool read_script_container(const std::string& path, std::string& script) {
  ContainerFile file(path);
  if (!file.is_open()) return false;
  int64_t size = file.size();
  if (size <= 16) return false;
  std::string magic;
  if (!file.read(size - 8, 8, magic) || magic != kScriptMagic) return false;
  int64_t length = 0;
  if (!file.read_i64(size - 16, length)) return false;
  // Keeps the script in front of the 16-byte trailer: in a file of 100 bytes a length of 1 to 83
  // passes, and 83 starts at offset 1.
  if (length <= 0 || length >= size - 16 || length > INT32_MAX) return false;
  return file.read(size - 16 - length, length, script);
}

std::string build_command_line(const std::vector<std::string>& argv) {
  std::string line = "\"";
  if (!argv.empty()) line += argv[0];
  line += "\"";
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    line += ' ';
    if (!arg.empty() && arg.find(' ') == std::string::npos) {
      line += arg;
    } else {
      line += '"';
      line += arg;
      line += '"';
    }
  }
  return line;
}

}  // namespace zrn
