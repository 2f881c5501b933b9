// JACK: a passive panel socket (nut, ring, socket and hole).
#include <algorithm>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

void FxDrawJack(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(200, 201, 204)));
  const int32_t r = std::max(5, std::min(w, h) / 2 - 1);
  const int32_t cx = w / 2, cy = h / 2;
  FxShadowCircle(c, cx, cy, r - 1);
  FxGradientEllipse(c, cx - r, cy - r, 2 * r, 2 * r, FxOpaque(FxRgb(250, 250, 252)),
                    FxOpaque(FxRgb(96, 98, 104)));
  // Rings and holes are given by a diameter, with the top left at the centre less half of it.
  auto inset = [&](double diameter_share) { return fx_round(diameter_share / 2 * r); };
  auto diameter = [&](double share) { return fx_round(share * r); };
  FxGradientEllipse(c, cx - inset(1.6), cy - inset(1.6), diameter(1.6), diameter(1.6),
                    FxOpaque(FxRgb(86, 88, 92)), FxOpaque(FxRgb(236, 237, 240)));
  FxFillEllipse(c, FxOpaque(FxRgb(22, 22, 24)), cx - inset(1.2), cy - inset(1.2), diameter(1.2),
                diameter(1.2));
  FxFillEllipse(c, FxOpaque(FxRgb(0, 0, 0)), cx - inset(0.64), cy - inset(0.64), diameter(0.64),
                diameter(0.64));
  FxFillEllipse(c, FxWithAlpha(48, FxRgb(255, 255, 255)), cx - fx_round(0.5 * r),
                cy - fx_round(0.56 * r), fx_round(0.6 * r), fx_round(0.3 * r));
}

}  // namespace zrn::fx
