// Shared libraries: loading by name or from an open descriptor, symbol look-up, unloading.
// Handles are opaque; nullptr means "not loaded".
#pragma once

#include <string>

namespace zrn::os {

// Loads a library by file name (the system's library search applies to a name without "/").
// nullptr on failure; dynlib_error() then tells why.
void* dynlib_open(const std::string& file);
// Loads the file behind an open descriptor (through /proc/self/fd/N), so the bytes mapped are
// those of the file already opened and checked, whatever happened to its name meanwhile. The
// loader knows the library by that /proc name: keep the descriptor open for as long as the
// library may stay loaded, or a later load through a reused descriptor number would be handed
// this library again.
void* dynlib_open_fd(int fd);
// Marks a loaded library never to be unmapped: code of its own threads stays valid until the
// process ends, whatever dynlib_close calls follow.
bool dynlib_keep_mapped(int fd);
void* dynlib_symbol(void* lib, const char* name);
void dynlib_close(void* lib);
// The loader's message for the last failure, "" when none.
std::string dynlib_error();

// dynlib_open, with the reason of a failure in `failure` (the loader's message, else the name).
void* dynlib_open_telling(const std::string& file, std::string& failure);

// For filling a table of a library's functions in one pass: `out` := the function `name` of
// `lib`, unless `failure` already tells of an earlier miss; a miss is told there.
template <typename Function>
void dynlib_function(void* lib, const char* name, Function& out, std::string& failure) {
  if (!failure.empty()) return;
  out = reinterpret_cast<Function>(dynlib_symbol(lib, name));
  if (!out) failure = std::string(name) + " not found";
}

}  // namespace zrn::os
