/*
 * Opens and writes repeat after a signal interrupts them and give up on other errors; a held
 * descriptor is closed on destruction unless negative.
 */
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

bool write_fully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = os::sys().write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write drops only the bytes taken, so the next pass resumes there.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

UniqueFd::~UniqueFd() {
  if (m_fd >= 0) os::sys().close(m_fd);
}

}  // namespace zrn
