// The descriptor layer under the script's file slots.
#include "commands/fileio/file_handles.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/os/syscalls.h"
#include "support/os_path.h"

namespace zrn {

namespace {

int fd_of(uint64_t handle) { return static_cast<int>(static_cast<uint32_t>(handle)); }

// A descriptor that landed on 0 to 2 (a standard descriptor was closed while running) is moved
// above them and the low number given back to /dev/null.
int lift_above_standard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  os::sys().close(fd);
  ensure_standard_descriptors();
  return moved;
}

// Keeps SIGPIPE from ending the process while one write runs: the signal is blocked, and one
// that the write itself raised is taken back before the mask is restored.
class PipeSignalGuard {
 public:
  PipeSignalGuard() {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    m_was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
  }
  ~PipeSignalGuard() {
    if (m_broken && !m_was_pending) {
      const timespec zero{};
      while (sigtimedwait(&m_set, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  PipeSignalGuard(const PipeSignalGuard&) = delete;
  PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;
  void broken() { m_broken = true; }

 private:
  sigset_t m_set;
  sigset_t m_old;
  bool m_was_pending = false;
  bool m_broken = false;
};

}  // namespace

uint64_t CREATEFILE(const std::string& name, uint32_t access, uint32_t, void*, uint32_t disposition,
                    uint32_t, uint64_t) {
  constexpr uint32_t kReadWriteShareAll = ZRNFS::fmOpenReadWrite | ZRNFS::fmShareDenyNone;
  constexpr uint32_t kReadShareAll = ZRNFS::fmOpenRead | ZRNFS::fmShareDenyNone;
  int fd;
  if (disposition == CREATE_ALWAYS) {
    fd = ZRNFS::FILECREATE(name);
  } else if (disposition == OPEN_ALWAYS) {
    fd = ZRNFS::FILEEXISTS(name) ? ZRNFS::FILEOPEN(name, kReadWriteShareAll)
                                 : ZRNFS::FILECREATE(name);
  } else {
    fd = ZRNFS::FILEOPEN(name, (access & GENERIC_WRITE) != 0 ? kReadWriteShareAll : kReadShareAll);
  }
  fd = lift_above_standard(fd);
  if (fd < 0) return kInvalidHandle;
  // A folder opens for reading on this system but is no file to read or write.
  struct stat st {};
  if (os::sys().fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    os::sys().close(fd);
    return kInvalidHandle;
  }
  return static_cast<uint64_t>(fd);
}

int64_t SETFILEPOINTER(uint64_t handle, int64_t offset, uint32_t origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin > FILE_END) return -1;
  const off_t at = ::lseek(fd_of(handle), static_cast<off_t>(offset), kWhence[origin]);
  return at < 0 ? -1 : static_cast<int64_t>(at);
}

bool READFILE(uint64_t handle, void* buffer, uint32_t count, uint32_t& read) {
  read = 0;
  ssize_t n;
  do {
    n = os::sys().read(fd_of(handle), buffer, count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  read = static_cast<uint32_t>(n);
  return true;
}

bool WRITEFILE(uint64_t handle, const void* data, uint32_t count, uint32_t& written) {
  written = 0;
  const int fd = fd_of(handle);
  const auto* p = static_cast<const char*>(data);
  PipeSignalGuard guard;
  while (written < count) {
    const ssize_t n = os::sys().write(fd, p + written, count - written);
    if (n > 0) {
      written += static_cast<uint32_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor some other program made non-blocking: wait until it takes more.
      pollfd pfd{fd, POLLOUT, 0};
      if (::poll(&pfd, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n < 0 && errno == EPIPE) guard.broken();
    return false;
  }
  return true;
}

uint64_t GETSTDHANDLE(int32_t code) {
  switch (code) {
    case -11: return 1;
    case -12: return 2;
    default: return 0;
  }
}

bool CLOSEHANDLE(uint64_t handle) {
  os::sys().close(fd_of(handle));
  return true;
}

int64_t bytes_left(uint64_t handle) {
  struct stat st {};
  const int fd = fd_of(handle);
  if (os::sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return -1;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return -1;
  return at >= st.st_size ? 0 : static_cast<int64_t>(st.st_size - at);
}

void ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Standard descriptors are meant to reach started programs, so no O_CLOEXEC here.
    const int null_fd = os::sys().open("/dev/null", O_RDWR, 0);
    if (null_fd < 0) return;
    if (null_fd != fd) {
      ::dup2(null_fd, fd);
      os::sys().close(null_fd);
    }
  }
}

}  // namespace zrn
