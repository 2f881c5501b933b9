// A descriptor that is closed on every way out of a scope. The close goes through the
// replaceable system calls, so fault-injection tests see it like any other.
#pragma once

namespace zrn {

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
