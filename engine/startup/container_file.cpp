/*
 * Wraps one read-only descriptor and the size measured at opening; reads are positioned, so they
 * share no file offset and may come in any order.
 */
#include "engine/startup/container_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zrn {

ContainerFile::ContainerFile(const std::string& path) {
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) return;
  struct stat st;
  // Opening a directory read-only succeeds too, so the file type must be checked before the size
  // means anything.
  if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    return;
  }
  m_size = static_cast<int64_t>(st.st_size);
}

ContainerFile::~ContainerFile() {
  if (m_fd >= 0) ::close(m_fd);
}

bool ContainerFile::read(int64_t offset, int64_t count, std::string& out) const {
  // Subtracting from m_size, once offset is known to fit, avoids the overflow that offset + count
  // could cause.
  if (m_fd < 0 || offset < 0 || count < 0 || offset > m_size || count > m_size - offset) return false;
  std::string buf(static_cast<size_t>(count), '\0');
  int64_t done = 0;
  // pread may deliver fewer bytes than asked, so the loop continues behind those already received;
  // 0 means the file has become shorter.
  while (done < count) {
    ssize_t n = ::pread(m_fd, buf.data() + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  out.swap(buf);
  return true;
}

bool ContainerFile::read_i64(int64_t offset, int64_t& value) const {
  std::string bytes;
  if (!read(offset, 8, bytes)) return false;
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  value = static_cast<int64_t>(u);
  return true;
}

}  // namespace zrn
