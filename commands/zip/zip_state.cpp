// The archive slots and the last ZIP failure text.
#include "commands/zip/zip_state.h"

#include "support/os_path.h"

namespace zrn {

std::array<TZipHandle, kZipSlots> ZIPH;
std::string GZIPERROR;

ZipPathMap zip_os_path = OSPATH;

void zip_reset_slots() {
  for (TZipHandle& h : ZIPH) h = TZipHandle{};
}

}  // namespace zrn
