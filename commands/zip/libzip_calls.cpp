/*
 * Opens libzip at run time and hands out a table of its functions, so a program that touches no
 * archive never loads it. The first call of libzip_calls runs load, which opens the library, looks
 * up each function by its exported name and gathers failures in one text. The table is handed out
 * only if that text stayed empty, so callers never see a partly filled one.
 */
#include "commands/zip/libzip_calls.h"

#include "platform/os/dynlib.h"

namespace zrn {

namespace {

struct Loaded {
  LibZipCalls calls{};
  std::string failure;  // empty when every function was found
};

Loaded load() {
  Loaded l;
  // Kept loaded for the process: the calls point into it.
  void* lib = os::dynlib_open_telling(ZRN_LIBZIP_SONAME, l.failure);
  if (!lib) return l;
  LibZipCalls& c = l.calls;
  std::string& f = l.failure;
  using os::dynlib_function;
  // Each name must be spelled as libzip exports it, since the compiler cannot check the string
  // against the field beside it.
  dynlib_function(lib, "zip_close", c.close, f);
  dynlib_function(lib, "zip_discard", c.discard, f);
  dynlib_function(lib, "zip_error_code_zip", c.error_code_zip, f);
  dynlib_function(lib, "zip_error_fini", c.error_fini, f);
  dynlib_function(lib, "zip_error_init_with_code", c.error_init_with_code, f);
  dynlib_function(lib, "zip_error_strerror", c.error_strerror, f);
  dynlib_function(lib, "zip_fclose", c.fclose, f);
  dynlib_function(lib, "zip_fdopen", c.fdopen, f);
  dynlib_function(lib, "zip_file_add", c.file_add, f);
  dynlib_function(lib, "zip_file_get_error", c.file_get_error, f);
  dynlib_function(lib, "zip_file_get_external_attributes", c.file_get_external_attributes, f);
  dynlib_function(lib, "zip_fopen_index", c.fopen_index, f);
  dynlib_function(lib, "zip_fread", c.fread, f);
  dynlib_function(lib, "zip_get_name", c.get_name, f);
  dynlib_function(lib, "zip_get_num_entries", c.get_num_entries, f);
  dynlib_function(lib, "zip_open", c.open, f);
  dynlib_function(lib, "zip_set_file_compression", c.set_file_compression, f);
  dynlib_function(lib, "zip_source_file", c.source_file, f);
  dynlib_function(lib, "zip_source_free", c.source_free, f);
  dynlib_function(lib, "zip_stat_index", c.stat_index, f);
  dynlib_function(lib, "zip_stat_init", c.stat_init, f);
  dynlib_function(lib, "zip_strerror", c.strerror, f);
  return l;
}

}  // namespace

const LibZipCalls* libzip_calls(std::string& reason) {
  // A static local is initialised once, even with several threads. A failure is kept too, so later
  // calls give the same reason without trying again.
  static const Loaded loaded = load();
  if (!loaded.failure.empty()) {
    reason = "Unable to load the ZIP library: " + loaded.failure;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace zrn
