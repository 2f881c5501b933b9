// Marks of unnamed menu entries from the script's registry key: the value named after the
// caption (first "&" removed) equal to "1" checks the entry; the same name under the subkey
// "MenuCtrl" equal to "X" (any case) disables it. Menu bars and popup menus share them.
#pragma once

#include <string>

namespace zrn {

std::string menu_mark_key(std::string caption);
bool menu_mark_checked(const std::string& key);
bool menu_mark_disabled(const std::string& key);

}  // namespace zrn
