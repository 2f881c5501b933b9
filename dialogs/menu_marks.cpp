/*
 * Turns a caption into a registry value name and reads the entry's two marks under it.
 */
#include "dialogs/menu_marks.h"

#include "engine/params/scanner.h"
#include "support/registry/registry.h"

namespace zrn {

std::string menu_mark_key(std::string caption) {
  // Later ampersands stay: "&Cut && paste" gives "Cut && paste".
  if (const size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
  return caption;
}

bool menu_mark_checked(const std::string& key) {
  return RTUTILS::GETSTRINGFROMREGISTRY("", key, "") == "1";
}

bool menu_mark_disabled(const std::string& key) {
  return upper_ascii(RTUTILS::GETSTRINGFROMREGISTRY("MenuCtrl", key, "")) == "X";
}

}  // namespace zrn
