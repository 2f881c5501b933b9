// LED: a single round lamp in a bezel, on from value 50.
#include <algorithm>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

void FxDrawLed(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(200, 201, 204)));
  const uint32_t lamp = FxLedColor(e.Skin, FxRgb(240, 45, 35));
  const int32_t cx = w / 2, cy = h / 2;
  // The radius leaves one point free at the sides and never falls below 3.
  const int32_t r = std::max(3, std::min(w, h) / 2 - 1);
  FxGradientEllipse(c, cx - r, cy - r, 2 * r, 2 * r, FxOpaque(FxRgb(120, 122, 126)),
                    FxOpaque(FxRgb(250, 250, 252)));
  // The lens takes about three quarters of the radius and the rest stays visible as the bezel: a
  // 40 x 40 lamp has r = 19 and n = 15.
  const int32_t n = r - std::max(1, r / 4);
  if (v < 50) {
    FxGradientEllipse(c, cx - n, cy - n, 2 * n, 2 * n, FxOpaque(FxDim(lamp)),
                      FxOpaque(FxRgb(12, 10, 10)));
  } else {
    // A lit lamp keeps its full colour at the start of the gradient and gets a pale core of half
    // the lens size.
    FxGradientEllipse(c, cx - n, cy - n, 2 * n, 2 * n, FxOpaque(lamp),
                      FxOpaque(FxShade(lamp, 150)));
    FxFillEllipse(c, FxWithAlpha(112, FxRgb(255, 255, 230)), cx - n / 2, cy - n / 2, n, n);
  }
  // The reflection lies up and left of the centre and is drawn last, over the lit and the unlit
  // lens alike.
  FxFillEllipse(c, FxWithAlpha(112, FxRgb(255, 255, 255)), cx - fx_round(0.55 * n),
                cy - fx_round(0.75 * n), fx_round(0.7 * n) + 1, fx_round(0.5 * n) + 1);
}

}  // namespace zrn::fx
