// Plain shared libraries a script loads with LOADLIB and calls through @LIB. Main thread only;
// emptied at run start, unloaded at run end in load order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

constexpr size_t kExtLibNameLength = 16;

struct TExtLib {
  std::string Name;        // upper-cased base name, at most 16 characters
  void* Handle = nullptr;  // platform/os/dynlib handle
};

// Load order. Empty both before the first LOADLIB of a run and after the last FREELIB: @LIB
// answers error 42 in either case.
extern std::vector<TExtLib> EXTLIBS;

// The name under which LOADLIB registers a library and under which FREELIB and @LIB look it up:
// folder removed, cut before the first "." of the file name, first 16 characters, upper case.
std::string ext_lib_short_name(std::string_view name);
// The first loaded library registered under ext_lib_short_name(name), letter case ignored;
// nullptr when none.
const TExtLib* find_ext_lib(std::string_view name);
// An exported symbol of a loaded library; nullptr when it has none of that name.
void* ext_lib_symbol(const TExtLib& lib, const char* name);

// Run end: unloads every library, first loaded first, and empties EXTLIBS.
void free_ext_libs();

}  // namespace zrn
