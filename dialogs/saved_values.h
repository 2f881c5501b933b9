// Where saved element values live: the INI file when one is set, else the script's registry key.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

std::string settings_read(std::string_view section, std::string_view key, const std::string& def);
void settings_write(std::string_view section, std::string_view key, const std::string& value);

}  // namespace zrn
