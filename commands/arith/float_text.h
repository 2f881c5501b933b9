// Reading a number with the strict float parser without paying for an exception on texts that
// are plainly no number (words, dates): the parser's grammar is checked first.
#pragma once

#include <string_view>

namespace zrn {

// True and x when ZRNSTRTOFLOAT accepts text.
bool try_float(std::string_view text, double& x);

}  // namespace zrn
