#include "commands/zip/libzip_calls.h"

#include <dlfcn.h>

namespace zrn {

namespace {

struct Loaded {
  LibZipCalls calls{};
  bool ok = false;
  std::string reason;
};

template <typename Function>
bool find(void* library, const char* name, Function& out, std::string& reason) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) reason = std::string("Unable to load the ZIP library: ") + name + " not found";
  return out != nullptr;
}

Loaded load() {
  Loaded l;
  void* lib = dlopen(ZRN_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    l.reason = std::string("Unable to load the ZIP library: ") + (why ? why : ZRN_LIBZIP_SONAME);
    return l;
  }
  LibZipCalls& c = l.calls;
  std::string& r = l.reason;
  l.ok = find(lib, "zip_close", c.close, r) && find(lib, "zip_discard", c.discard, r) &&
         find(lib, "zip_error_code_zip", c.error_code_zip, r) &&
         find(lib, "zip_error_fini", c.error_fini, r) &&
         find(lib, "zip_error_init_with_code", c.error_init_with_code, r) &&
         find(lib, "zip_error_strerror", c.error_strerror, r) &&
         find(lib, "zip_fclose", c.fclose, r) && find(lib, "zip_fdopen", c.fdopen, r) &&
         find(lib, "zip_file_add", c.file_add, r) &&
         find(lib, "zip_file_get_error", c.file_get_error, r) &&
         find(lib, "zip_file_get_external_attributes", c.file_get_external_attributes, r) &&
         find(lib, "zip_fopen_index", c.fopen_index, r) && find(lib, "zip_fread", c.fread, r) &&
         find(lib, "zip_get_name", c.get_name, r) &&
         find(lib, "zip_get_num_entries", c.get_num_entries, r) &&
         find(lib, "zip_open", c.open, r) &&
         find(lib, "zip_set_file_compression", c.set_file_compression, r) &&
         find(lib, "zip_source_file", c.source_file, r) &&
         find(lib, "zip_source_free", c.source_free, r) &&
         find(lib, "zip_stat_index", c.stat_index, r) && find(lib, "zip_stat_init", c.stat_init, r) &&
         find(lib, "zip_strerror", c.strerror, r);
  // The library stays loaded for the process: the calls point into it.
  return l;
}

}  // namespace

const LibZipCalls* libzip_calls(std::string& reason) {
  static const Loaded loaded = load();
  if (!loaded.ok) {
    reason = loaded.reason;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace zrn
