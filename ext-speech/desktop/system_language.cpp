/*
 * Takes the first usable locale variable and cuts it down to its language, so LANGUAGE="fr_CA:en"
 * gives "fr" while LANG="C.UTF-8" gives an empty string.
 */
#include "ext-speech/desktop/system_language.h"

#include <cstdlib>

#include "support/ascii.h"

namespace zrn::voice {

std::string SYSLANGCODE() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    std::string value = v;
    value = value.substr(0, value.find(':'));
    if (value.empty()) continue;
    if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return {};
    return ascii_lower_copy(value.substr(0, 2));
  }
  return {};
}

}  // namespace zrn::voice
