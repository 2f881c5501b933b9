#include "support/file_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/os_path.h"
#include "support/safe_file.h"

namespace zrn {

TZRNFileStream::TZRNFileStream(const std::string& name, uint16_t mode) : THandleStream(-1) {
  if (mode == ZRNFS::fmCreate) {
    m_handle = ZRNFS::FILECREATE(name);
    if (m_handle < 0) throw EFCreateError(name, system_reason(errno));
  } else if ((mode & 3u) == ZRNFS::fmOpenRead) {
    std::string reason;
    m_handle = open_regular_file(OSPATH(name), reason);
    if (m_handle < 0) throw EFOpenError(name, reason);
  } else {
    m_handle = ZRNFS::FILEOPEN(name, mode & 3u);
    if (m_handle < 0) throw EFOpenError(name);
    // A folder opens for reading here but holds no bytes: it is not a file to open.
    struct stat st;
    if (::fstat(m_handle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(m_handle);
      m_handle = -1;
      throw EFOpenError(name);
    }
  }
}

TZRNFileStream::~TZRNFileStream() {
  if (m_handle >= 0) ::close(m_handle);
}

}  // namespace zrn
