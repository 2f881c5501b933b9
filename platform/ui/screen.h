// Screen metrics and the mouse position, as the controls and dialogs read them.
#pragma once

#include <cstdint>

namespace zrn {

class TControl;

int32_t screen_pixels_per_inch();  // 96 on the offscreen platform and under Xvfb -dpi 96
int32_t screen_width();
int32_t screen_height();
void cursor_position(int32_t& x, int32_t& y);
// The control under the mouse cursor (windowed controls included), or nullptr.
TControl* control_at_cursor();
// Whether the platform can raise and activate windows (the offscreen one cannot, and says so).
bool windows_can_be_raised();
// Lets the user interface process its pending messages.
void process_messages();

}  // namespace zrn
