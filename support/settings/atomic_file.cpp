// A temporary name made of the target, the process id and a counter, created exclusively with
// the default mode (so the umask applies); an existing target's mode is carried over.
#include "support/settings/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "support/unique_fd.h"
#include "support/zrn_error.h"

namespace zrn {

namespace {

// Reads whole files into strings and replaces files by way of a temporary one. A read gives the
// bytes or nothing. A save looks through a link at the given name, fills a temporary file beside
// the resolved target and renames it into place, so the target's name shows either the old content
// or the new.
std::string resolve_link(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char buf[PATH_MAX];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return path;
  std::string target(buf, static_cast<std::size_t>(n));
  if (target[0] != '/') {
    std::size_t slash = path.rfind('/');
    // A relative link counts from its own folder: "/a/b/conf" pointing to "../conf" becomes
    // "/a/b/../conf".
    if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
  }
  return target;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    data.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

void write_file_atomically(const std::string& path, std::string_view bytes, const std::string& shown_name) {
  static std::atomic<unsigned> counter{0};
  const std::string target = resolve_link(path);
  auto fail = [&]() { throw ZrnError("EFCreateError", "Unable to create file \"" + shown_name + "\""); };
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // The atomic counter gives threads of one process different names; a name already taken
    // (EEXIST) moves on to the next number.
    temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail();
  struct stat st {};
  // fchmod is not subject to the umask, so a 0600 target stays 0600 after the rename.
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
  bool ok = write_fully(fd, bytes);
  // The close stands first so that it runs even after a failed write, and its own error also stops
  // the rename.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    fail();
  }
}

}  // namespace zrn
