// The platform file stream opened on a translated script path.
#pragma once

#include <cstdint>
#include <string>

#include "support/streams.h"

namespace zrn::ZRNFS {

class TFileStream : public THandleStream {
 public:
  // Mode fmCreate (0xFF00) creates or empties the file; any other mode opens it with the access
  // in its two low bits. Failures raise with the class names EFCreateError / EFOpenError and
  // a message naming the translated path and the system's reason.
  TFileStream(const std::string& name, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // The translated path the stream is open on.
  const std::string& file_name() const { return m_file_name; }

 private:
  std::string m_file_name;
};

}  // namespace zrn::ZRNFS
