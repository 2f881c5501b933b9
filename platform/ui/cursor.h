// Cursor numbers (0 and the negative LCL-style values CURSORSTYLE answers) as Qt cursors.
#pragma once

#include <QCursor>

#include <cstdint>

namespace zrn {

Qt::CursorShape cursor_shape_of(int32_t cursor);
// The screen cursor over all windows of the application (0: the default cursor).
void set_screen_cursor(int32_t cursor);

}  // namespace zrn
