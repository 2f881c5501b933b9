// What the list and combo elements share of their item lists: the sorted place of a new item,
// the index check of the toolkit's item lists, the lines of a text, and saving items to a file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

// Where a text goes in a sorted list: behind every item that compares equal or lower.
int32_t sorted_position(int32_t count, const std::function<std::string(int32_t)>& item_at,
                        const std::string& text);
// Raises EStringListError "List index (i) out of bounds" unless 0 <= i <= limit.
void check_item_index(int32_t index, int32_t limit);
// The lines of a text: CR LF, lone CR and lone LF end a line; a final break adds no line.
std::vector<std::string> text_lines(std::string_view text);
// Each item followed by LF, written to an already translated path; raises on failure.
void save_item_lines(const std::vector<std::string>& items, const std::string& os_path);

}  // namespace zrn
