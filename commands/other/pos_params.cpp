/*
 * Collects position parameters in one global array that each call resets, so a caller must use its
 * values before the next call.
 */
#include "commands/other/pos_params.h"

#include "engine/api.h"
#include "support/text_helpers.h"

namespace zrn {

std::array<int32_t, 5> POSPARAMS = {-1, -1, -1, -1, -1};

void GETPOSPARAMS(Level& lv) {
  POSPARAMS.fill(-1);
  for (int i = 1; i <= 4 && ERRNO == 0; ++i) {
    const std::string p = GETPARAM(lv);
    if (p.empty()) continue;
    const int64_t v = VALSTR(p);
    if (INVALIDVALUE) continue;
    // Keeps the low 32 bits: 4294967295 is stored as -1, the same as a value not given.
    POSPARAMS[static_cast<size_t>(i)] = static_cast<int32_t>(static_cast<uint32_t>(v));
  }
}

}  // namespace zrn
