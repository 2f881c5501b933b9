// The diagnostic log: while ZRNFX_DEBUG is set (read on every DIALOG command), messages go to
// standard error as "zrnfx: " lines; at most 81 lines in the life of the process.
#pragma once

#include <string_view>

namespace zrn::fx {

inline constexpr int kFxLogLineCap = 81;

void FxDebugLog(std::string_view message);
// Lines written so far (for tests of the cap).
int FxDebugLinesWritten();

}  // namespace zrn::fx
