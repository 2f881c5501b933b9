// The "|"-separated lists of TAB captions and STATUS panels: the text is cut at every "|", the
// text after the last one is the last entry, so there is always at least one entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrn {

inline std::vector<std::string> split_bar_list(std::string_view text) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) break;
    entries.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  entries.emplace_back(text.substr(start));
  return entries;
}

}  // namespace zrn
