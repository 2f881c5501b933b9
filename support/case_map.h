// Simple (one code point to one code point) case mapping, the same as the toolkit's character
// tables give, for the runtime that does not load the toolkit.
#pragma once

namespace zrn {

char32_t simple_upper(char32_t cp);
char32_t simple_lower(char32_t cp);

}  // namespace zrn
