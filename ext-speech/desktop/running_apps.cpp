/*
 * Finds and activates applications through the list of X client windows. Process ids reach a
 * script as texts from PROCESSREF; ACTIVATEAPP takes the same form back and searches the window
 * list for the id again.
 */
#include "ext-speech/desktop/running_apps.h"

#include <unistd.h>

#include <vector>

#include "ext-speech/desktop/front_app.h"
#include "ext-speech/desktop/x_windows.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/voice_args.h"

namespace zrn::voice {
namespace {

std::u16string folded(const std::string& text) {
  std::u16string units = UTF16OF(text);
  LOWERCHARS(units.data(), units.size());
  return units;
}

bool contains(const std::string& text, const std::u16string& wanted) {
  return !text.empty() && folded(text).find(wanted) != std::u16string::npos;
}

}  // namespace

int32_t FRONTOTHERPID() {
  const int32_t pid = FRONTPID();
  return pid == static_cast<int32_t>(::getpid()) ? 0 : pid;
}

int32_t FINDAPP(const std::string& name) {
  // An empty text is contained in every other text, so it would match the first window with a
  // name.
  if (name.empty()) return 0;
  const std::u16string wanted = folded(name);
  for (const XClient& c : x_clients()) {
    if (contains(c.instance, wanted) || contains(c.class_name, wanted) ||
        contains(c.title, wanted)) {
      return c.pid;
    }
  }
  return 0;
}

bool ACTIVATEAPP(const std::string& reference) {
  // For "%1234" the scan stops at 1 and the rest gives 1234.
  size_t start = 0;
  while (start < reference.size() && (reference[start] < '0' || reference[start] > '9')) ++start;
  int32_t pid = 0;
  if (!parse_whole(reference.substr(start), pid) || pid <= 0) return false;
  for (const XClient& c : x_clients()) {
    // Only the first listed window of the process is tried.
    if (c.pid == pid) return x_activate_window(c.window);
  }
  return false;
}

std::string PROCESSREF(int32_t pid) { return pid == 0 ? std::string() : "%" + decimal(pid); }

}  // namespace zrn::voice
