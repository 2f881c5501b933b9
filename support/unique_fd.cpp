#include "support/unique_fd.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os/syscalls.h"

namespace zrn {

int open_cloexec(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = os::sys().open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

UniqueFd::~UniqueFd() {
  if (m_fd >= 0) os::sys().close(m_fd);
}

}  // namespace zrn
