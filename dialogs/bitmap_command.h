// The BITMAP command and the @BITMAP function: drawing into, saving, copying and loading the
// picture of a BITMAP element of the current dialog, and reading its text extents, size,
// depth and pixels.
#pragma once

namespace zrn {

struct HandlerGroup;
const HandlerGroup& bitmap_group();

}  // namespace zrn
