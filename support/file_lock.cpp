// flock() taken without blocking and retried with short sleeps until the wait is used up.
#include "support/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "support/safe_file.h"
#include "support/unique_fd.h"

namespace zrn {

namespace {
// Longest wait for a lock in milliseconds, shared by all FileLock objects in the process.
int g_wait_ms = 10000;
}

int FileLock::wait_ms() { return g_wait_ms; }
// A negative wait becomes 0, which means a lock held elsewhere is reported at the first try.
void FileLock::set_wait_ms(int ms) { g_wait_ms = ms < 0 ? 0 : ms; }

FileLock::~FileLock() { release(); }

// Closing the descriptor gives up the lock, and the -1 makes a second release do nothing.
void FileLock::release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool FileLock::acquire(const std::string& os_path, std::string& reason) {
  return take(open_cloexec(os_path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600), reason);
}

bool FileLock::acquire_folder(const std::string& os_path, std::string& reason) {
  // A folder cannot be opened for writing, and flock needs no write access.
  return take(open_cloexec(os_path, O_RDONLY | O_DIRECTORY, 0), reason);
}

// Takes over `fd`: it is kept in m_fd on success and closed on failure. A lock this object already
// held is dropped first, even if the new one then fails.
bool FileLock::take(int fd, std::string& reason) {
  release();
  if (fd < 0) {
    reason = system_reason(errno);
    return false;
  }
  // The steady clock keeps the wait unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_wait_ms);
  auto pause = std::chrono::milliseconds(1);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // A file system without locks (some network mounts) still lets the change go ahead.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EBADF || errno == EINVAL) break;
    // Only a lock held elsewhere is worth waiting for; other errors end the attempt at once.
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      reason = errno == EWOULDBLOCK ? "locked by another process" : system_reason(errno);
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(pause);
    // Pauses grow 1, 2, 4, 8, 16, 32 ms and then stay at 32, so a short hold is noticed quickly
    // and a long one costs few wakeups.
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
  m_fd = fd;
  return true;
}

}  // namespace zrn
