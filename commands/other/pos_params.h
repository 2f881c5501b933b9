// The position reader shared by WINDOW POSITION and DIALOG: four integers (top, left, width,
// height) from the current command line.
#pragma once

#include <array>
#include <cstdint>

#include "engine/interp/level.h"

namespace zrn {

// Entries 1 to 4; -1 where the value was not given or was not a number. Entry 0 is unused.
extern std::array<int32_t, 5> POSPARAMS;

// Reads up to four parameters into POSPARAMS 1 to 4, stopping at the first error (the values
// not read are then -1).
void GETPOSPARAMS(Level& lv);

}  // namespace zrn
