// WRITE and WRITELINE to "CONSOLE" (standard output) only, so scripts can print before the file
// slots exist; the file commands' own group replaces these handlers. A slot number here is
// error 43 (no slot can be open).
#include <unistd.h>

#include "engine/interp/handler_table.h"
#include "engine/params/scanner.h"

namespace zrn {

namespace {

void console_write(Level& lv, bool line) {
  const std::string target = GETPARAMUC(lv);
  std::string text = GETPARAM(lv);
  if (target != "CONSOLE") {
    if (ERRNO == 0) ERRNO = 43;
    return;
  }
  if (!line && !GETPARAM(lv).empty()) {
    if (ERRNO == 0) ERRNO = 14;
    return;
  }
  if (ERRNO != 0) return;
  if (line) text += "\r\n";
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(1, text.data() + done, text.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  OK = ok;
}

void cmd_write(Level& lv) { console_write(lv, false); }
void cmd_writeline(Level& lv) { console_write(lv, true); }

constexpr CommandEntry kCommands[] = {{'h', cmd_write}, {'i', cmd_writeline}};

}  // namespace

const HandlerGroup& engine_console_group() {
  static const HandlerGroup g{"engine-console", kCommands, {}};
  return g;
}

}  // namespace zrn
