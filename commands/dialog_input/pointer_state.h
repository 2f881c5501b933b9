// Cursor position and mouse buttons as the toolkit knows them; neutral answers (0, 0 and no
// button down) when no application object exists.
#pragma once

#include <array>
#include <cstdint>

namespace zrn {

struct CursorPos {
  int32_t x = 0, y = 0;  // screen coordinates
};

CursorPos cursor_screen_pos();
// Left, middle and right button down.
std::array<bool, 3> mouse_buttons_down();

}  // namespace zrn
