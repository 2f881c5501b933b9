// BARGRAPH: a level bar of twenty flat segments (FLAT skin) or sixteen round lamps (any other),
// lit from the start up to the value; horizontal or vertical.
#include <algorithm>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// Draws a level bar by turning v, a percentage, into a number of lit elements and painting the
// rest dimmed. FxDrawBarGraph picks the renderer by skin; each paints its background, then steps
// from the left or the bottom. Colour follows an element's place, not the value: flat segments 0
// to 11 are green, 12 to 16 amber and 17 to 19 red.
uint32_t segment_color(int32_t k) {
  if (k < 12) return FxRgb(45, 205, 95);
  if (k <= 16) return FxRgb(240, 185, 35);
  return FxRgb(235, 45, 30);
}

void flat_segments(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxRgb(16, 18, 20));
  const int32_t lit = fx_round(v / 100.0 * 20);
  for (int32_t k = 0; k < 20; ++k) {
    const uint32_t color = k < lit ? segment_color(k) : FxDim(segment_color(k));
    int32_t x, y, sw, sh;
    if (e.Horizontal) {
      // The 50 is two margins of 6 plus 19 gaps of 2. At w = 250 a segment is 10 wide and the last
      // spans 234 to 244.
      sw = (w - 50) / 20;
      sh = h - 12;
      x = 6 + k * (sw + 2);
      y = 6;
    } else {
      sh = (h - 50) / 20;
      sw = w - 12;
      x = 6;
      y = h - 6 - sh - k * (sh + 2);
    }
    // Below 70 pixels along the bar the division gives 0 or less, and no segment is drawn.
    if (sw > 0 && sh > 0) FxFillRect(c, FxOpaque(color), x, y, sw, sh);
  }
}

uint32_t lamp_color(const TVu& e, int32_t i) {
  // An LED colour skin gives all lamps one colour, overriding the zones below.
  if (FxIsLedColor(e.Skin)) return FxLedColor(e.Skin, FxRgb(35, 210, 225));
  if (i < 10) return FxRgb(45, 210, 90);
  if (i < 14) return FxRgb(255, 168, 30);
  return FxRgb(235, 55, 42);
}

void round_lamps(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(18, 20, 22)));
  FxFillRoundRect(c, 3, 3, w - 6, h - 6, 6, FxOpaque(FxRgb(11, 13, 15)));
  const int32_t lit = fx_round(v / 100.0 * 16);
  for (int32_t i = 0; i < 16; ++i) {
    int32_t cx, cy, r;
    if (e.Horizontal) {
      const int32_t cell = (w - 16) / 16;
      // Leaves 2 pixels around the lamp for its halo: a cell of 20 gives r = 8, and the halo of r
      // + 2 just fills it.
      r = std::max(2, std::min(cell, h - 16) / 2 - 2);
      cx = cell / 2 + i * cell + 8;
      cy = h / 2;
    } else {
      const int32_t cell = (h - 16) / 16;
      r = std::max(2, std::min(cell, w - 16) / 2 - 2);
      cx = w / 2;
      cy = h - i * cell - cell / 2 - 8;
    }
    const uint32_t color = lamp_color(e, i);
    if (i < lit) {
      FxFillEllipse(c, FxWithAlpha(64, color), cx - r - 2, cy - r - 2, 2 * r + 4, 2 * r + 4);
      FxFillEllipse(c, FxOpaque(color), cx - r, cy - r, 2 * r, 2 * r);
      const int32_t d = std::max(r, 2);
      FxFillEllipse(c, FxWithAlpha(144, FxRgb(255, 255, 255)), cx - r + fx_round(0.3 * r),
                    cy - r + fx_round(0.25 * r), d, d);
    } else {
      FxFillEllipse(c, FxOpaque(FxDim(color)), cx - r, cy - r, 2 * r, 2 * r);
    }
  }
}

}  // namespace

void FxDrawBarGraph(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  if (e.Skin == "FLAT") {
    flat_segments(c, e, w, h, v);
  } else {
    round_lamps(c, e, w, h, v);
  }
}

}  // namespace zrn::fx
