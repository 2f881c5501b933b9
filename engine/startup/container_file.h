// Bounded reads of a container file: every read is checked against the size taken when the file
// was opened, so a damaged trailer or index can never make the runtime read past the end.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

class ContainerFile {
 public:
  explicit ContainerFile(const std::string& path);  // read-only, others may read and write it
  ~ContainerFile();
  ContainerFile(const ContainerFile&) = delete;
  ContainerFile& operator=(const ContainerFile&) = delete;

  bool is_open() const { return m_fd >= 0; }
  int64_t size() const { return m_size; }
  // Reads `count` bytes at `offset` into `out`; false (out unchanged) when the range is not
  // wholly inside the file or the read fails.
  bool read(int64_t offset, int64_t count, std::string& out) const;
  bool read_i64(int64_t offset, int64_t& value) const;

 private:
  int m_fd = -1;
  int64_t m_size = 0;
};

}  // namespace zrn
