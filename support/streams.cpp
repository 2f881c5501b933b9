// Descriptor reads and writes are retried on EINTR and continued after partial transfers, so a
// short result means the end of the data or a real error.
#include "support/streams.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zrn {

// Moves bytes between callers and a descriptor or a memory buffer behind one interface. The base
// class builds its helpers on the virtual read, write and seek: the exact-count calls turn a short
// transfer into an exception, and read_rest loops until a read returns nothing. Its size() seeks
// to the end and back, so it needs a stream that can seek; both derived classes override it.
int64_t TStream::size() {
  int64_t here = position();
  int64_t end = seek(0, SeekOrigin::kEnd);
  seek(here, SeekOrigin::kBeginning);
  return end;
}

// A count of zero or less does nothing, so the buffer is not touched.
void TStream::read_buffer(void* buffer, int64_t count) {
  if (count > 0 && read(buffer, count) != count) throw EReadError();
}

void TStream::write_buffer(const void* buffer, int64_t count) {
  if (count > 0 && write(buffer, count) != count) throw EWriteError();
}

std::string TStream::read_rest() {
  std::string out;
  // The size is only a hint: descriptors that are not regular files may report none or nonsense.
  const int64_t hint = size() - position();
  // A hint of zero, below zero or above 1 GiB is replaced by 64 KiB, so a wrong size cannot force
  // a huge allocation.
  out.reserve(hint > 0 && hint <= (int64_t{1} << 30) ? static_cast<std::size_t>(hint) : 65536);
  for (;;) {
    const std::size_t have = out.size();
    const std::size_t room = out.capacity() - have;
    int64_t n;
    if (room == 0) {
      // Full as expected: probe for more before growing the buffer.
      char probe[4096];
      n = read(probe, sizeof probe);
      if (n > 0) out.append(probe, static_cast<std::size_t>(n));
    } else {
      // Growing only to the present capacity avoids a reallocation; the second resize cuts back to
      // the bytes that arrived.
      out.resize(have + room);
      n = read(out.data() + have, static_cast<int64_t>(room));
      out.resize(have + static_cast<std::size_t>(std::max<int64_t>(0, n)));
    }
    if (n < 0) throw EReadError();
    if (n == 0) break;
  }
  return out;
}

int64_t THandleStream::read(void* buffer, int64_t count) {
  char* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(m_handle, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // An error is reported as -1 only if nothing was transferred yet. If 60 of 100 bytes came
    // first, the result is 60, and read_buffer raises on the short count.
    if (n < 0 && done == 0) return -1;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::write(const void* buffer, int64_t count) {
  const char* p = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(m_handle, p + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && done == 0) return -1;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t THandleStream::seek(int64_t offset, SeekOrigin origin) {
  int whence = origin == SeekOrigin::kBeginning ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(m_handle, static_cast<off_t>(offset), whence);
}

int64_t THandleStream::size() {
  struct stat st;
  if (::fstat(m_handle, &st) != 0) return 0;
  // Only a regular file's st_size is used; a block device is measured by seeking instead.
  if (S_ISREG(st.st_mode)) return st.st_size;
  // Devices know their end; pipes, sockets and folders have no size to give.
  return S_ISBLK(st.st_mode) ? TStream::size() : 0;
}

int64_t TMemoryStream::read(void* buffer, int64_t count) {
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(m_data.size()) - m_pos);
  // A position at or past the end makes n zero or negative, which reads as the end of the data.
  if (n <= 0) return 0;
  std::memcpy(buffer, m_data.data() + m_pos, static_cast<std::size_t>(n));
  m_pos += n;
  return n;
}

int64_t TMemoryStream::write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end fills the gap with zero bytes: 2 bytes at position 10 of a 4-byte stream
  // give size 12, with bytes 4 to 9 zero.
  if (m_pos + count > static_cast<int64_t>(m_data.size())) m_data.resize(static_cast<std::size_t>(m_pos + count));
  std::memcpy(m_data.data() + m_pos, buffer, static_cast<std::size_t>(count));
  m_pos += count;
  return count;
}

int64_t TMemoryStream::seek(int64_t offset, SeekOrigin origin) {
  int64_t base = origin == SeekOrigin::kBeginning ? 0 : origin == SeekOrigin::kCurrent ? m_pos : size();
  int64_t p = base + offset;
  // A seek before the start fails and leaves the position as it was; one past the end is allowed.
  if (p < 0) return -1;
  m_pos = p;
  return m_pos;
}

void TMemoryStream::set_size(int64_t n) {
  m_data.resize(static_cast<std::size_t>(std::max<int64_t>(0, n)));
  // Shrinking pulls the position back to the new end: position 8 becomes 5 when the size is set to
  // 5.
  m_pos = std::min<int64_t>(m_pos, n);
}

void TMemoryStream::clear() {
  m_data.clear();
  // Without this reset the next write would put zero bytes in front of its data.
  m_pos = 0;
}

}  // namespace zrn
