// Descriptors: opening with close-on-exec, and closing on every way out of a scope. Both go
// through the replaceable system calls, so fault-injection tests see them like any other.
#pragma once

#include <sys/types.h>

#include <string>

namespace zrn {

// open() with O_CLOEXEC added, retried while a signal interrupts it; -1 with errno on failure.
int open_cloexec(const std::string& path, int flags, mode_t mode);

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : m_fd(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return m_fd; }
  bool ok() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace zrn
