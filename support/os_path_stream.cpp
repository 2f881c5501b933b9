/*
 * Opens a file stream on a script path: the constructor translates the path, picks creation or
 * opening by mode and stores the descriptor in the inherited m_handle, which the destructor
 * closes.
 */
#include "support/os_path_stream.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/os/syscalls.h"
#include "support/os_path.h"
#include "support/unique_fd.h"

namespace zrn::ZRNFS {

namespace {

// The English text of an error number, whatever the locale says.
std::string reason(int error) {
  const char* text = ::strerrordesc_np(error);
  return text ? text : "Unknown error " + std::to_string(error);
}

}  // namespace

// The base starts with -1, so the handle is invalid until an open succeeds. When the constructor
// throws, the destructor does not run, and there is no descriptor to close.
TFileStream::TFileStream(const std::string& name, uint16_t mode)
    : THandleStream(-1), m_file_name(OSPATH(name)) {
  if (mode == fmCreate) {
    m_handle = open_cloexec(m_file_name, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (m_handle < 0) {
      throw EStreamError("EFCreateError",
                         "Unable to create file \"" + m_file_name + "\": " + reason(errno));
    }
  } else {
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR};
    m_handle = open_cloexec(m_file_name, kAccess[mode & 3], 0);
    if (m_handle < 0) {
      throw EStreamError("EFOpenError",
                         "Unable to open file \"" + m_file_name + "\": " + reason(errno));
    }
  }
}

TFileStream::~TFileStream() {
  if (m_handle >= 0) os::sys().close(m_handle);
}

}  // namespace zrn::ZRNFS
