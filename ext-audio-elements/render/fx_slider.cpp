// SLIDER: a fader with a grip, horizontal or vertical; FLAT draws a flat track with a coloured
// fill, every other skin a metal fader with ticks, groove and a ridged grip.
#include <algorithm>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// The background colour is fixed here and does not go through FxSkinBack as in the metal version.
// A non-empty MediaPath turns the fill from blue to green. Both directions only work out the
// grip's rectangle, which is painted once at the end, over the track and the fill.
void flat_slider(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxRgb(24, 26, 32));
  const uint32_t fill = FxOpaque(e.MediaPath.empty() ? FxRgb(70, 150, 235) : FxRgb(40, 175, 95));
  const uint32_t track = FxOpaque(FxRgb(28, 28, 32));
  int32_t gx, gy, gw, gh;
  if (e.Horizontal) {
    const int32_t t = std::max(6, h / 12), ty = h / 2 - t / 2;
    // Ten points are kept free at each end, and the length stops at zero instead of turning
    // negative. With w = 220 and v = 25 it is 200 and the fill 50, so the 12 wide grip is centred
    // on x = 60.
    const int32_t length = w < 20 ? 0 : w - 20;
    const int32_t filled = fx_round(v * length / 100.0);
    FxFillRect(c, track, 10, ty, length, t);
    FxFillRect(c, fill, 10, ty, filled, t);
    gw = std::max(12, w / 22);
    gh = std::max(16, fx_round(0.62 * h));
    gx = 10 + filled - gw / 2;
    gy = h / 2 - gh / 2;
  } else {
    const int32_t t = std::max(6, w / 12), tx = w / 2 - t / 2;
    // The bottom never rises above the track's top at 10, so the track height cannot be negative.
    const int32_t bottom = h < 20 ? 10 : h - 10;
    // The fill grows upwards: h = 220 puts the bottom at 210, and v = 25 puts the top of the fill
    // at 160.
    const int32_t fill_top = bottom - fx_round(v * (bottom - 10) / 100.0);
    FxFillRect(c, track, tx, 10, t, bottom - 10);
    FxFillRect(c, fill, tx, fill_top, t, bottom - fill_top);
    gh = std::max(12, h / 22);
    gw = std::max(16, fx_round(0.62 * w));
    gx = w / 2 - gw / 2;
    gy = fill_top - gh / 2;
  }
  FxGradientRect(c, gx, gy, gw, gh, FxOpaque(FxRgb(238, 240, 244)), FxOpaque(FxRgb(120, 123, 130)));
}

void metal_slider(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const FxSkinColors skin = FxSkin(e.Skin);
  const uint32_t back = FxSkinBack(e, FxRgb(46, 48, 52));
  FxBackground(c, e, w, h, back);
  // Weighted brightness of the background on a scale of 0 to 255. The default (46, 48, 52) gives
  // 47, which counts as dark and gets the lighter ticks; from 110 on the dark ticks are used.
  const bool light = (30 * FxRed(back) + 59 * FxGreen(back) + 11 * FxBlue(back)) / 100 >= 110;
  const uint32_t tick = FxOpaque(light ? FxRgb(64, 66, 70) : FxRgb(132, 134, 138));
  const uint32_t grip_top = FxOpaque(FxShade(skin.base, 250));
  const uint32_t grip_bottom = FxOpaque(FxShade(skin.base, 192));
  // The marker line across the grip takes the accent colour when a MediaPath is set, and otherwise
  // a shade of the skin's base colour.
  const uint32_t grip_line = FxOpaque(e.MediaPath.empty() ? FxShade(skin.base, 235) : skin.accent);
  const uint32_t groove = FxOpaque(FxRgb(9, 9, 11));
  const uint32_t ridge = FxWithAlpha(85, FxRgb(48, 48, 48));

  if (e.Horizontal) {
    const int32_t cy = h / 2;
    const double tick_width = std::max(1.0, h / 55.0);
    for (int32_t i = 0; i <= 10; ++i) {
      // The ticks use the same 12 point inset and the same length as the grip position below, so
      // tick i marks the value 10 i. With w = 224, tick 3 and the value 30 both land on x = 72.
      const int32_t x = 12 + fx_round((w - 24) * i / 10.0);
      FxLine(c, tick, false, x, cy - fx_round(0.32 * h), x, cy - fx_round(0.11 * h), tick_width);
      FxLine(c, tick, false, x, cy + fx_round(0.11 * h), x, cy + fx_round(0.32 * h), tick_width);
    }
    const int32_t q = std::max(5, h / 14);
    FxFillRoundRect(c, 12, cy - q / 2, w - 24, q, q / 2, groove);
    const int32_t x = 12 + fx_round(v * (w - 24) / 100.0);
    const int32_t gw = std::max(15, fx_round(0.085 * w)), gh = std::max(20, fx_round(0.66 * h));
    const int32_t left = x - gw / 2, top = cy - gh / 2;
    // Shadow, grip, ridges and marker are layered from back to front. The marker comes last
    // because it shows the exact value and must not be crossed by a ridge.
    FxShadowRoundRect(c, left, top, gw, gh, 4);
    FxGradientRoundRect(c, left, top, gw, gh, 4, grip_top, grip_bottom);
    for (int32_t j = 1; j <= 4; ++j) {
      // The ridges are counted from the left edge of the grip. With gw = 18 the step is 3, which
      // puts them at x - 6, x - 3, x and x + 3.
      const int32_t rx = x - gw / 2 + j * std::max(2, gw / 6);
      if (rx >= x + gw / 2 - 1) break;
      FxLine(c, ridge, false, rx, top + 4, rx, cy + gh / 2 - 4, 1);
    }
    FxFillRect(c, grip_line, x - 1, top + 3, 2, gh - 6);
    return;
  }
  const int32_t cx = w / 2;
  const double tick_width = std::max(1.0, w / 55.0);
  for (int32_t i = 0; i <= 10; ++i) {
    // The ticks are evenly spaced, so counting from the top gives the same marks as counting from
    // the bottom, where the value starts.
    const int32_t y = 12 + fx_round((h - 24) * i / 10.0);
    FxLine(c, tick, false, cx - fx_round(0.32 * w), y, cx - fx_round(0.11 * w), y, tick_width);
    FxLine(c, tick, false, cx + fx_round(0.11 * w), y, cx + fx_round(0.32 * w), y, tick_width);
  }
  const int32_t q = std::max(5, w / 14);
  FxFillRoundRect(c, cx - q / 2, 12, q, h - 24, q / 2, groove);
  FxLine(c, FxWithAlpha(40, FxRgb(255, 255, 255)), false, cx + q / 2 - 2, 12, cx + q / 2 - 2,
         12 + (h - 24), 1);
  // The value rises from the bottom: with h = 224 and v = 30, y is 152, which is also where tick 7
  // from the top lies.
  const int32_t y = h - 12 - fx_round((h - 24) * v / 100.0);
  const int32_t gw = std::max(20, fx_round(0.66 * w)), gh = std::max(15, fx_round(0.085 * h));
  const int32_t left = cx - gw / 2, top = y - gh / 2;
  FxShadowRoundRect(c, left, top, gw, gh, 4);
  FxGradientRoundRect(c, left, top, gw, gh, 4, grip_top, grip_bottom);
  for (int32_t j = 1; j <= 4; ++j) {
    const int32_t ry = y - gh / 2 + j * std::max(2, gh / 6);
    if (ry >= y + gh / 2 - 1) break;
    FxLine(c, ridge, false, left + 4, ry, cx + gw / 2 - 4, ry, 1);
  }
  FxFillRect(c, grip_line, left + 3, y - 1, gw - 6, 2);
}

}  // namespace

void FxDrawSlider(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  // Only the exact skin name FLAT takes the flat path; an empty or unknown skin goes to the metal
  // fader.
  if (e.Skin == "FLAT") {
    flat_slider(c, e, w, h, v);
  } else {
    metal_slider(c, e, w, h, v);
  }
}

}  // namespace zrn::fx
