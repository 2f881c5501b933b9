// Check and load of an extension library from one descriptor.
#include "engine/ext/ext_loader.h"

#include <fcntl.h>

#include <utility>
#include <vector>

#include "crypto/plugin_verify.h"
#include "platform/os/dynlib.h"
#include "platform/os/syscalls.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

// Descriptors the loader has mapped libraries from; never closed.
std::vector<int>& held_descriptors() {
  static std::vector<int>* fds = new std::vector<int>;
  return *fds;
}

}  // namespace

ExtLibraryLoad::~ExtLibraryLoad() {
  if (m_lib != nullptr) os::dynlib_close(m_lib);
  if (m_fd >= 0 && !m_fd_held) os::sys().close(m_fd);
}

bool ExtLibraryLoad::load(const std::string& path, const TEdPublic& key) {
  // O_NONBLOCK: a FIFO in the library's place must not block the open; the check reads
  // regular files only.
  m_fd = os::sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (m_fd < 0) return false;
  TPluginInfo info;
  try {
    if (!verify_plugin_fd(m_fd, path, key, info)) return false;
  } catch (const ZrnError&) {
    return false;  // library or signature file exists but cannot be read
  }
  m_lib = os::dynlib_open_fd(m_fd);
  if (m_lib == nullptr) return false;
  held_descriptors().push_back(m_fd);
  m_fd_held = true;
  return true;
}

void* ExtLibraryLoad::symbol(const char* name) const { return os::dynlib_symbol(m_lib, name); }

void ExtLibraryLoad::keep_mapped() {
  if (m_lib != nullptr) os::dynlib_keep_mapped(m_fd);
}

void* ExtLibraryLoad::release() { return std::exchange(m_lib, nullptr); }

}  // namespace zrn
