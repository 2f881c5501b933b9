/*
 * Echoes prompts to standard error and decides whether a window can be shown.
 */
#include "support/gui/prompt_echo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"

namespace zrn {

void echo_prompt_line(const std::string& title, const std::string& text) {
  std::string line = title.empty() ? text : title + ": " + text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

bool no_one_to_answer() {
  const char* v = std::getenv("ZRNRUN_NONINTERACTIVE");
  // Just the exact text "1" counts; "true" or "01" still lets windows open.
  if (v != nullptr && std::strcmp(v, "1") == 0) return true;
  // Must precede the query below, which needs the application to exist.
  ensure_gui_application();
  return application_ui(ApplicationKind::kWidgets) == nullptr;
}

}  // namespace zrn
