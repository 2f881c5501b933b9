// POSIX side of the extension's file operations.
#include "ext-speech/os/os_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zrn::voice {

// Maps Windows-style open codes onto POSIX descriptors and moves whole buffers through them, so
// that callers need not handle partial transfers. A descriptor from OSFILEOPEN serves the read,
// write and size functions and ends in OSFILECLOSE. The cause of a failed system call stays in
// errno, so LASTERROR has to be asked before another call overwrites it.
int OSFILEOPEN(const std::string& path, uint32_t access, uint32_t disposition) {
  int flags = O_CLOEXEC;
  if (access == kAccessRead) {
    flags |= O_RDONLY;
  } else {
    flags |= O_WRONLY;
    if (access == kAccessAppend) flags |= O_APPEND;
  }
  if (disposition == kCreateAlways) {
    flags |= O_CREAT | O_TRUNC;
  } else if (disposition == kOpenAlways) {
    flags |= O_CREAT;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool OSFILEREAD(int fd, void* buffer, uint32_t n, uint32_t& read) {
  read = 0;
  auto* p = static_cast<char*>(buffer);
  while (read < n) {
    // One read may deliver less than asked, so each pass goes on behind the bytes already stored:
    // with n = 10 and 4 bytes received, the next asks for 6 at p + 4.
    const ssize_t got = ::read(fd, p + read, n - read);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    read += static_cast<uint32_t>(got);
  }
  return true;
}

bool OSFILEWRITE(int fd, const void* buffer, uint32_t n, uint32_t& written) {
  written = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (written < n) {
    const ssize_t put = ::write(fd, p + written, n - written);
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes also ends the loop, since repeating it could spin forever.
    if (put <= 0) break;
    written += static_cast<uint32_t>(put);
  }
  return written == n;
}

uint32_t OSFILESIZE(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

uint64_t OSFILESIZE64(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool MAKEDIRS(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    const size_t slash = path.find('/', pos);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    // The prefix grows by one component: "/a/b" gives "", "/a" and "/a/b". The empty one is
    // skipped, and EEXIST lets existing parents pass.
    partial = path.substr(0, end);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  struct stat st {};
  // mkdir reports EEXIST for a plain file too, so only this check proves that the path is a
  // folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OSFILECLOSE(int fd) {
  if (fd >= 0) ::close(fd);
  return true;
}

int LASTERROR() { return errno; }

}  // namespace zrn::voice
