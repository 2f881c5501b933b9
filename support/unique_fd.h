// Descriptors: opening with close-on-exec, writing whole, and closing on every way out of a
// scope. All go through the replaceable system calls, so fault-injection tests see them.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace zrn {

// open() with O_CLOEXEC added, retried while a signal interrupts it; -1 with errno on failure.
int open_cloexec(const std::string& path, int flags, mode_t mode);
// Writes every byte, retrying short and interrupted writes; false (errno set) on a failure.
bool write_fully(int fd, std::string_view bytes);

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
