// The darker shade the pie chart and the level bar draw with: every byte of the colour value
// shifted right by one bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/ui/colour.h"

namespace zrn {

inline TColor gauge_shade(TColor c) {
  const uint32_t u = static_cast<uint32_t>(c);
  return static_cast<TColor>((u >> 1) & 0x7F7F7F7Fu);
}

// Rounding to the nearest integer with halves to even, as the gauges' pixel rules are written.
inline double round_even(double v) { return std::nearbyint(v); }

}  // namespace zrn
