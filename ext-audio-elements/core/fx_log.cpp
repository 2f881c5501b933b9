/*
 * Writes each message as one prefixed line and flushes it at once, counting lines in g_lines,
 * which is never reset; past the cap messages are dropped.
 */
#include "ext-audio-elements/core/fx_log.h"

#include <cstdio>
#include <string>

#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {

namespace {
int g_lines = 0;
}

void FxDebugLog(std::string_view message) {
  if (!FxDebug || g_lines >= kFxLogLineCap) return;
  ++g_lines;
  std::string line = "zrnfx: ";
  line.append(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

int FxDebugLinesWritten() { return g_lines; }

}  // namespace zrn::fx
