// COUNTER: three rolling drums (hundreds, tens, ones) showing CountTenths / 10; the tenths roll
// the ones drum, and a drum further left turns only while every drum right of it shows 9.
#include <algorithm>
#include <cmath>
#include <string>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// Shows a count on three drums. FxCounterDrums turns tenths into drum positions, and FxDrawCounter
// paints each drum as two neighbouring digits, moved up by the position's fraction and clipped to
// the drum's opening. Shading goes over the digits to make the drums look round.
const uint32_t kBlack = FxRgb(0, 0, 0);
const uint32_t kWhite = FxRgb(255, 255, 255);

}  // namespace

// Drum positions, hundreds first: whole digits plus the fraction the drum has rolled on.
void FxCounterDrums(int32_t count_tenths, double positions[3]) {
  const double r = count_tenths / 10.0;
  // Keeps the tenths as a fraction, from which the other drums take their carry. A count of 1996
  // is 199.6: the positions are 1.6, 9.6 and 9.6, so all three roll together towards 200.
  const double ones = r - std::floor(r / 10) * 10;
  positions[2] = ones;
  positions[1] = std::fmod(std::floor(r / 10), 10) + std::max(0.0, ones - 9);
  positions[0] =
      std::fmod(std::floor(r / 100), 10) + std::max(0.0, r - std::floor(r / 100) * 100 - 99);
}

void FxDrawCounter(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(200, 201, 204)));
  FxGradientRoundRect(c, 0, 0, w, h, 3, FxOpaque(FxRgb(120, 122, 128)),
                      FxOpaque(FxRgb(244, 245, 247)));
  const int32_t m = std::max(3, h / 7);
  const int32_t ww = w - 2 * m, wh = h - 2 * m;
  FxFillRect(c, FxOpaque(FxRgb(10, 10, 11)), m, m, ww, wh);
  const int32_t g = std::max(2, ww / 40);
  // Three drums share the width with four gaps, one at each end and two between.
  const int32_t dw = (ww - 4 * g) / 3;

  double positions[3];
  FxCounterDrums(e.CountTenths, positions);
  FxFont(c, "Arial", true, false, fx_round(wh * 0.8));
  const int32_t fh = fx_round(FxFontHeight(c));
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t x = m + g + k * (g + dw);
    FxGradientRect(c, x, m, dw, wh / 2, FxOpaque(FxRgb(8, 8, 9)), FxOpaque(FxRgb(44, 44, 47)));
    FxGradientRect(c, x, m + wh / 2, dw, wh - wh / 2, FxOpaque(FxRgb(44, 44, 47)),
                   FxOpaque(FxRgb(8, 8, 9)));

    const double p = positions[k];
    const double n = std::floor(p);
    const int32_t digit = static_cast<int32_t>(std::fmod(n, 10));
    FxSave(c);
    FxRect(c, x, m, dw, wh);
    FxClip(c);
    // Centres the digit, then lifts it by the fraction: at position 9.5 with wh = 40 it moves up
    // 20 pixels.
    const int32_t top = (wh - fh) / 2 + m - fx_round((p - n) * wh);
    // Two digits are enough, as they sit one opening height apart. The modulo lets 0 follow 9.
    for (int32_t step = 0; step < 2; ++step) {
      const std::string text = std::to_string((digit + step) % 10);
      const int32_t tx = (dw - fx_round(FxTextWidth(c, text))) / 2 + x;
      FxText(c, text, FxRgb(238, 238, 232), tx, top + step * wh);
    }
    // Ends the clip before the shading, which then covers the digits.
    FxRestore(c);

    FxGradientRect(c, x, m, dw, wh / 3, FxWithAlpha(208, kBlack), FxWithAlpha(0, kBlack));
    FxGradientRect(c, x, m + wh - wh / 3, dw, wh / 3, FxWithAlpha(0, kBlack),
                   FxWithAlpha(208, kBlack));
  }
  FxGradientRect(c, m, m, ww, std::max(2, wh / 6), FxWithAlpha(40, kWhite), FxWithAlpha(0, kWhite));
}

}  // namespace zrn::fx
