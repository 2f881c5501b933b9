// Temporaries are created exclusively and never through a link; stale ones are found by their
// pattern and removed only when the process id in their name no longer exists, so a save
// running in another process at the same moment keeps its file.
#include "support/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/os/syscalls.h"
#include "support/file_stream.h"
#include "support/unique_fd.h"

namespace zrn {

namespace {

constexpr std::string_view kTempMark = ".tmp-";
// Ends the walk when links form a loop, such as a to b to a.
constexpr int kMaxLinks = 40;

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<leaf>.tmp-<pid>-<n>" of a process that is gone.
bool is_stale_temporary(std::string_view name, std::string_view leaf) {
  // For the leaf "a.xml", "a.xml.tmp-4711-0" is taken apart into process 4711 and number 0, while
  // "a.xml.tmp-old" is left alone.
  if (name.size() <= leaf.size() + kTempMark.size() || name.substr(0, leaf.size()) != leaf) return false;
  std::string_view rest = name.substr(leaf.size());
  if (rest.substr(0, kTempMark.size()) != kTempMark) return false;
  rest.remove_prefix(kTempMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) || !all_digits(rest.substr(dash + 1))) {
    return false;
  }
  // At most nine digits are accepted, so the number fits a 32-bit pid_t without overflow.
  if (dash > 9) return false;
  long pid = 0;
  for (char c : rest.substr(0, dash)) pid = pid * 10 + (c - '0');
  // A temporary of this very process may belong to another writer that is still at work.
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 is not delivered and only asks whether the process exists. Only ESRCH means it is
  // gone; EPERM means it runs under another user, so its file stays.
  return os::sys().kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void remove_stale_temporaries(int dir_fd, const std::string& leaf) {
  // The folder is opened again because closedir also closes the descriptor given to fdopendir, and
  // the caller still needs dir_fd. A failure just skips the cleaning.
  const int fd = ::openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  while (const dirent* e = ::readdir(dir)) {
    if (is_stale_temporary(e->d_name, leaf)) ::unlinkat(dir_fd, e->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

// strerrordesc_np gives null for an unknown number, which is then shown as "error" and the number.
std::string system_reason(int err) {
  const char* text = ::strerrordesc_np(err);
  return text ? std::string(text) : "error " + std::to_string(err);
}

int open_regular_file(const std::string& os_path, std::string& reason, off_t* size) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is then tested
  // on the open descriptor, so it is the opened file that is judged, not whatever has the name
  // later.
  const int fd = open_cloexec(os_path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    reason = system_reason(errno);
    return -1;
  }
  struct stat st {};
  if (os::sys().fstat(fd, &st) != 0) {
    reason = system_reason(errno);
    os::sys().close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? system_reason(EISDIR) : "Not a regular file";
    os::sys().close(fd);
    return -1;
  }
  if (size) *size = st.st_size;
  // The caller now owns the descriptor and has to close it.
  return fd;
}

std::optional<std::string> read_whole_file(const std::string& os_path, std::string* reason) {
  std::string why;
  off_t size = 0;
  const int fd = open_regular_file(os_path, why, &size);
  if (fd < 0) {
    if (reason) *reason = why;
    return std::nullopt;
  }
  UniqueFd guard(fd);
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t have = 0;
  // The size taken when the file opened bounds the read: a file growing meanwhile (or one the
  // system reports wrongly) never makes the read run on.
  while (have < data.size()) {
    const ssize_t n = os::sys().read(fd, data.data() + have, data.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (reason) *reason = system_reason(errno);
      return std::nullopt;
    }
    // The file became shorter since it was opened; the resize below cuts off the unread zero
    // bytes.
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  data.resize(have);
  return data;
}

std::string read_whole_file_or_raise(const std::string& os_path, const std::string& shown_name) {
  std::string reason;
  std::optional<std::string> bytes = read_whole_file(os_path, &reason);
  if (!bytes) throw EFOpenError(shown_name, reason);
  return std::move(*bytes);
}

// A path that is missing or no link is returned as it is, so new files can be saved too.
std::string resolve_save_target(const std::string& os_path) {
  std::string path = os_path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (os::sys().lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    // A full buffer may hold a shortened target, so the link's own path is returned instead.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return path;
    std::string target(buf, static_cast<std::size_t>(n));
    // A relative target counts from the link's folder: "/a/b" pointing to "c/d" becomes "/a/c/d".
    if (target[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = std::move(target);
  }
  return path;
}

SafeFileWriter::SafeFileWriter(const std::string& os_path, std::string shown_name)
    : m_shown(std::move(shown_name)) {
  // Links are followed first, so the final rename replaces the file pointed to and the link
  // remains.
  const std::string target = resolve_save_target(os_path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
  const int dir = open_cloexec(folder, O_RDONLY | O_DIRECTORY, 0);
  if (dir < 0) {
    fail(errno);
    return;
  }
  m_dir = dir;
  // A FIFO or a device under the name is never replaced by a plain file.
  struct stat st {};
  if (::fstatat(dir, leaf.c_str(), &st, 0) == 0 && !S_ISREG(st.st_mode)) {
    m_reason = S_ISDIR(st.st_mode) ? system_reason(EISDIR) : "Not a regular file";
    return;
  }
  begin(dir, leaf);
}

SafeFileWriter::SafeFileWriter(int dir_fd, const std::string& leaf, std::string shown_name)
    : m_shown(std::move(shown_name)) {
  // A duplicate is taken because the destructor closes m_dir, while the caller keeps its own
  // descriptor.
  const int dir = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 3);
  if (dir < 0) {
    fail(errno);
    return;
  }
  struct stat st {};
  m_dir = dir;
  // Unlike the other constructor, this one refuses a link under the name and does not follow it.
  if (::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    m_reason = S_ISLNK(st.st_mode) ? "a link is in the way" : S_ISDIR(st.st_mode) ? system_reason(EISDIR)
                                                                                  : "Not a regular file";
    return;
  }
  begin(dir, leaf);
}

void SafeFileWriter::begin(int dir_fd, const std::string& leaf) {
  static std::atomic<unsigned> counter{0};
  m_dir = dir_fd;
  m_leaf = leaf;
  remove_stale_temporaries(m_dir, m_leaf);
  for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
    // The counter is shared by all writers of the process, so their names differ. If a name is
    // taken, O_EXCL fails with EEXIST and the next number is tried.
    m_temp = m_leaf + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    m_fd = ::openat(m_dir, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    const int err = errno;
    // With the name cleared, the destructor does not delete a file this object did not create.
    m_temp.clear();
    fail(err);
    return;
  }
  struct stat st {};
  // The replacement takes over the permission bits of the file it replaces; a new file keeps those
  // of 0666 less the umask.
  if (::fstatat(m_dir, m_leaf.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) ::fchmod(m_fd, st.st_mode & 07777);
}

SafeFileWriter::~SafeFileWriter() {
  if (m_fd >= 0) os::sys().close(m_fd);
  // A name still set means nothing was committed: the temporary goes and the old file is
  // untouched. This needs m_dir, which is therefore closed last.
  if (!m_temp.empty()) ::unlinkat(m_dir, m_temp.c_str(), 0);
  if (m_dir >= 0) ::close(m_dir);
}

bool SafeFileWriter::fail(int err) {
  // The first failure is kept, as later ones mostly follow from it.
  if (m_reason.empty()) m_reason = system_reason(err);
  return false;
}

bool SafeFileWriter::write(std::string_view bytes) {
  if (m_fd < 0) return false;
  return write_fully(m_fd, bytes) || fail(errno);
}

bool SafeFileWriter::commit() {
  if (m_fd < 0) return false;
  // Data reaches the disk before the name does: a power loss can never show an empty file
  // under the old name.
  if (os::sys().fsync(m_fd) != 0) return fail(errno);
  const int fd = m_fd;
  // Cleared before closing, so the destructor cannot close the same number again, even when close
  // reports an error.
  m_fd = -1;
  if (os::sys().close(fd) != 0) return fail(errno);
  if (::renameat(m_dir, m_temp.c_str(), m_dir, m_leaf.c_str()) != 0) return fail(errno);
  m_temp.clear();
  // Writes the rename itself to disk. The new file is already in place, so the result is not
  // checked.
  os::sys().fsync(m_dir);
  return true;
}

void SafeFileWriter::raise() const {
  throw EFCreateError(m_shown, m_reason);
}

void write_file_atomically(const std::string& os_path, std::string_view bytes, const std::string& shown_name) {
  SafeFileWriter out(os_path, shown_name);
  // A failed constructor leaves m_fd negative, so write returns false and raise reports the reason
  // kept from there.
  if (!out.write(bytes) || !out.commit()) out.raise();
}

}  // namespace zrn
