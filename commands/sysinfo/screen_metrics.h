// Size and resolution of the primary screen from the toolkit; all 0 without an application
// object or a screen (console runs before the toolkit starts, in-process tests).
#pragma once

#include <cstdint>

namespace zrn {

struct ScreenMetrics {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pixels_per_inch = 0;
};

ScreenMetrics primary_screen_metrics();

}  // namespace zrn
