// Loading an extension library: the signature is checked on the bytes read from one open
// descriptor, and the library is mapped from that same descriptor, so a file swapped in under
// the name between the check and the load is never loaded.
#pragma once

#include <string>

#include "crypto/ed25519.h"

namespace zrn {

// One load attempt. Until release() the library is unloaded again when the object goes away.
// A descriptor the loader mapped a library from is never closed (the loader knows the library
// by its /proc/self/fd name, which a reused descriptor number would otherwise alias).
class ExtLibraryLoad {
 public:
  ExtLibraryLoad() = default;
  ExtLibraryLoad(const ExtLibraryLoad&) = delete;
  ExtLibraryLoad& operator=(const ExtLibraryLoad&) = delete;
  ~ExtLibraryLoad();

  // Opens path read-only, verifies it against key and loads it; false on any failure (a file
  // that cannot be opened or read, a failed check, a failed load).
  bool load(const std::string& path, const TEdPublic& key);
  void* symbol(const char* name) const;
  // Call before the library's own code first runs: from then on it stays mapped until the
  // process ends, since it may have started threads.
  void keep_mapped();
  // Hands the loaded library over to the caller.
  void* release();

 private:
  int m_fd = -1;
  bool m_fd_held = false;
  void* m_lib = nullptr;
};

}  // namespace zrn
