#include "support/unique_fd.h"

#include "platform/os/syscalls.h"

namespace zrn {

UniqueFd::~UniqueFd() {
  if (m_fd >= 0) os::sys().close(m_fd);
}

}  // namespace zrn
