#include "dialogs/saved_values.h"

#include "support/registry/registry.h"
#include "support/settings/settings.h"

namespace zrn {

std::string settings_read(std::string_view section, std::string_view key, const std::string& def) {
  // Read whole: the value is written back whole at teardown, so a cut would lose its tail on
  // every run.
  if (!ININAME.empty()) return RTUTILS::GETSTRINGFROMINIFILE(section, key, def, 0);
  return RTUTILS::GETSTRINGFROMREGISTRY(section, key, def);
}

void settings_write(std::string_view section, std::string_view key, const std::string& value) {
  if (!ININAME.empty()) RTUTILS::WRITESTRINGTOINIFILE(section, key, value, false);
  else RTUTILS::WRITESTRINGTOREGISTRY(section, key, value);
}

}  // namespace zrn
