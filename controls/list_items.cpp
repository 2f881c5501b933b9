/*
 * Helpers that work on strings and callbacks without touching a widget; splitting text and writing
 * files are left to StringList.
 */
#include "controls/list_items.h"

#include "support/string_list.h"
#include "support/zrn_string_list.h"

namespace zrn {

// The items must already be in zrn_compare_text order. Equal items move the search to the right:
// adding d to b, d, d tries rows 1 and 2 and returns 3.
int32_t sorted_position(int32_t count, const std::function<std::string(int32_t)>& item_at,
                        const std::string& text) {
  int32_t low = 0, high = count;
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (zrn_compare_text(item_at(mid), text) <= 0) low = mid + 1; else high = mid;
  }
  return low;
}

// The limit is inclusive. An empty list passes -1 for existing items, so every index raises.
void check_item_index(int32_t index, int32_t limit) {
  if (index < 0 || index > limit)
    throw EStringListError("List index (" + std::to_string(index) + ") out of bounds");
}

std::vector<std::string> text_lines(std::string_view text) {
  StringList lines;
  lines.set_text(text);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(lines.count()));
  for (int32_t i = 0; i < lines.count(); ++i) out.push_back(lines.get(i));
  return out;
}

void save_item_lines(const std::vector<std::string>& items, const std::string& os_path) {
  StringList lines;
  for (const std::string& s : items) lines.add(s);
  lines.SAVETOFILE(os_path);
}

}  // namespace zrn
