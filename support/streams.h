// Byte streams the runtime reads and writes through: an abstract stream, a stream over an
// operating-system descriptor and a growable memory stream. Short reads and writes of the
// *_buffer calls raise, with the class names scripts see in error 33.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/zrn_error.h"

namespace zrn {

class EStreamError : public ZrnError {
 public:
  using ZrnError::ZrnError;
};
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("EReadError", "Stream read error") {}
};
class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("EWriteError", "Stream write error") {}
};

enum class SeekOrigin { kBeginning, kCurrent, kEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Up to count bytes; fewer at the end or after an error; -1 for an error before any byte.
  virtual int64_t read(void* buffer, int64_t count) = 0;
  virtual int64_t write(const void* buffer, int64_t count) = 0;
  // The new position; negative when the seek failed.
  virtual int64_t seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t size();

  int64_t position() { return seek(0, SeekOrigin::kCurrent); }
  void set_position(int64_t p) { seek(p, SeekOrigin::kBeginning); }
  // Exactly count bytes or EReadError / EWriteError.
  void read_buffer(void* buffer, int64_t count);
  void write_buffer(const void* buffer, int64_t count);
  void write_bytes(std::string_view bytes) { write_buffer(bytes.data(), static_cast<int64_t>(bytes.size())); }
  // Everything from the position to the end; EReadError when reading fails.
  std::string read_rest();
};

// A stream over a descriptor it does not own.
class THandleStream : public TStream {
 public:
  explicit THandleStream(int handle) : m_handle(handle) {}
  int handle() const { return m_handle; }
  int64_t read(void* buffer, int64_t count) override;
  int64_t write(const void* buffer, int64_t count) override;
  int64_t seek(int64_t offset, SeekOrigin origin) override;
  int64_t size() override;

 protected:
  int m_handle;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : m_data(std::move(bytes)) {}
  int64_t read(void* buffer, int64_t count) override;
  int64_t write(const void* buffer, int64_t count) override;
  int64_t seek(int64_t offset, SeekOrigin origin) override;
  int64_t size() override { return static_cast<int64_t>(m_data.size()); }
  void set_size(int64_t n);
  void clear();
  const std::string& bytes() const { return m_data; }

 private:
  std::string m_data;
  int64_t m_pos = 0;
};

}  // namespace zrn
