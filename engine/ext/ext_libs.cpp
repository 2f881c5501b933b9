// LOADLIB and FREELIB. A script names libraries the Windows way ("mylib", "MYLIB.DLL"); here
// the name is tried as given, then with ".so", then as "lib" + name + ".so", letter case kept,
// with a trailing ".dll" taken off first.
#include "engine/ext/ext_libs.h"

#include "engine/api.h"
#include "platform/os/dynlib.h"
#include "support/os_path.h"
#include "support/text_helpers.h"

namespace zrn {

std::vector<TExtLib> EXTLIBS;

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return upper_ascii(a) == upper_ascii(b);
}

bool is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

// The file names LOADLIB tries for a script's library name, in order.
std::vector<std::string> library_candidates(std::string_view name) {
  std::string given(name);
  const std::string ext = EXTRACTEXT(given);
  if (equal_ignoring_case(ext, ".dll")) given.resize(given.size() - ext.size());
  size_t base = given.size();
  while (base > 0 && !is_separator(given[base - 1])) --base;
  if (base == given.size()) return {};
  const bool has_folder = given.find_first_of("/\\") != std::string::npos;
  std::vector<std::string> out = {given, given + ".so",
                                  given.substr(0, base) + "lib" + given.substr(base) + ".so"};
  // A name with a folder is a script path; a bare name is left to the system's library search.
  if (has_folder)
    for (std::string& c : out) c = OSPATH(c);
  return out;
}

void* load_plain_library(std::string_view name) {
  for (const std::string& file : library_candidates(name)) {
    if (void* lib = os::dynlib_open(file)) return lib;
  }
  return nullptr;
}

void cmd_loadlib(Level& lv) {
  OK = true;
  const std::string name = GETPARAM(lv);
  const std::string short_name = ext_lib_short_name(name);
  if (find_ext_lib(short_name) != nullptr) {
    OK = false;
    return;
  }
  void* lib = load_plain_library(name);
  if (lib == nullptr) {
    OK = false;
    return;
  }
  EXTLIBS.push_back({short_name, lib});
}

void cmd_freelib(Level& lv) {
  if (EXTLIBS.empty()) {
    set_error(42);
    return;
  }
  const std::string short_name = ext_lib_short_name(GETPARAM(lv));
  OK = false;
  for (auto it = EXTLIBS.begin(); it != EXTLIBS.end(); ++it) {
    if (equal_ignoring_case(it->Name, short_name)) {
      os::dynlib_close(it->Handle);
      EXTLIBS.erase(it);
      OK = true;
      return;
    }
  }
}

}  // namespace

std::string ext_lib_short_name(std::string_view name) {
  // The folder goes first: cutting at the first "." of the whole name would lose the file name
  // of a library in a folder whose name holds a dot ("./mylib", "/opt/app.d/mylib").
  std::string base = upper_ascii(EXTRACTNAME(name));
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  if (base.size() > kExtLibNameLength) base.resize(kExtLibNameLength);
  return base;
}

const TExtLib* find_ext_lib(std::string_view name) {
  const std::string short_name = ext_lib_short_name(name);
  for (const TExtLib& lib : EXTLIBS) {
    if (equal_ignoring_case(lib.Name, short_name)) return &lib;
  }
  return nullptr;
}

void* ext_lib_symbol(const TExtLib& lib, const char* name) {
  return os::dynlib_symbol(lib.Handle, name);
}

void free_ext_libs() {
  for (TExtLib& lib : EXTLIBS) os::dynlib_close(lib.Handle);
  EXTLIBS.clear();
}

constexpr CommandEntry kCommands[] = {{'M', cmd_loadlib}, {'A', cmd_freelib}};

const HandlerGroup& ext_libs_group() {
  static const HandlerGroup g{"ext_libs", kCommands, {}};
  return g;
}

}  // namespace zrn
