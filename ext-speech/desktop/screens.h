// Screen work areas for placing the pill.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// The work area (without panels) of the first screen that contains the point, as
// "left|top|right|bottom"; the point and the result are measured from the primary screen's
// top-left corner. Empty when no screen contains the point or there is no screen.
std::string MONITORRECT(int32_t x, int32_t y);

}  // namespace zrn::voice
