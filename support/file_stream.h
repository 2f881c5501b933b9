// The file stream of the string list's file operations: script file names go through the path
// translation of the file-system layer.
#pragma once

#include <cstdint>
#include <string>

#include "support/streams.h"

namespace zrn {

class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const std::string& name)
      : EStreamError("EFOpenError", "Unable to open file \"" + name + "\"") {}
  EFOpenError(const std::string& name, const std::string& reason)
      : EStreamError("EFOpenError", "Unable to open file \"" + name + "\": " + reason) {}
};
class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(const std::string& name)
      : EStreamError("EFCreateError", "Unable to create file \"" + name + "\"") {}
  EFCreateError(const std::string& name, const std::string& reason)
      : EStreamError("EFCreateError", "Unable to create file \"" + name + "\": " + reason) {}
};

class TZRNFileStream : public THandleStream {
 public:
  // Mode 0xFF00 creates (or empties) the file; any other mode opens it with the access in its
  // two lowest bits (0 read, 1 write, 2 read and write); reading takes regular files only and
  // never waits for a FIFO's writer. Raises EFCreateError / EFOpenError naming the file as given.
  TZRNFileStream(const std::string& name, uint16_t mode);
  ~TZRNFileStream() override;
  TZRNFileStream(const TZRNFileStream&) = delete;
  TZRNFileStream& operator=(const TZRNFileStream&) = delete;
};

}  // namespace zrn
