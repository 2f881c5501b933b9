// Accelerators written into captions with "&": "&Open" is opened by O, "&&" stands for a plain
// "&" and marks nothing.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// The character after the first "&" that is not part of "&&", or 0 when the caption has none.
char32_t accelerator_of(std::string_view caption);
// Whether `key` (a typed character) is the caption's accelerator, letter case ignored.
bool IsAccel(char32_t key, std::string_view caption);
// The caption as shown: each "&&" becomes "&", every other "&" disappears.
std::string caption_without_prefix(std::string_view caption);

}  // namespace zrn
