// dlopen/dlsym behind the runtime's library handles.
#include "platform/os/dynlib.h"

#include <dlfcn.h>

namespace zrn::os {
namespace {

std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

void* dynlib_open(const std::string& file) {
  if (file.empty()) return nullptr;
  return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* dynlib_open_fd(int fd) {
  if (fd < 0) return nullptr;
  return ::dlopen(fd_path(fd).c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool dynlib_keep_mapped(int fd) {
  // RTLD_NOLOAD only finds the library already loaded under that name and adds the flag.
  void* again = ::dlopen(fd_path(fd).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
  if (again == nullptr) return false;
  ::dlclose(again);  // drops the reference this call added; NODELETE stays
  return true;
}

void* dynlib_symbol(void* lib, const char* name) {
  if (lib == nullptr || name == nullptr) return nullptr;
  return ::dlsym(lib, name);
}

void dynlib_close(void* lib) {
  if (lib != nullptr) ::dlclose(lib);
}

void* dynlib_open_telling(const std::string& file, std::string& failure) {
  void* lib = dynlib_open(file);
  if (!lib) {
    failure = dynlib_error();
    if (failure.empty()) failure = file;
  }
  return lib;
}

std::string dynlib_error() {
  const char* e = ::dlerror();
  return e != nullptr ? std::string(e) : std::string();
}

}  // namespace zrn::os
