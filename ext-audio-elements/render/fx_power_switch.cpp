// POWER (a round push button with a lamp ring and the power symbol) and SWITCH (a toggle with a
// sliding thumb): both show "on" from value 50.
#include <algorithm>
#include <numbers>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {
constexpr double kDegree = std::numbers::pi / 180;
}

void FxDrawPower(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const uint32_t lamp = FxLedColor(e.Skin, FxRgb(235, 60, 45));
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(40, 42, 46)));
  // Eight points stay free around the button for its shadow, unless the minimum radius of 10 takes
  // over. A 60 x 60 element gives f = 22 and n = 18.
  const int32_t f = std::max(10, std::min(w, h) / 2 - 8);
  const int32_t cx = w / 2, cy = h / 2;
  const bool on = v >= 50;
  FxShadowCircle(c, cx, cy, f);
  FxGradientEllipse(c, cx - f, cy - f, 2 * f, 2 * f, FxOpaque(FxRgb(96, 99, 105)),
                    FxOpaque(FxRgb(28, 29, 32)));
  const int32_t n = f - std::max(3, fx_round(0.16 * f));
  if (on) {
    // The tint covers the whole button, and the inner cap drawn next hides all but the band
    // between n and f. That band is the lamp ring, so this order matters.
    FxFillEllipse(c, FxWithAlpha(96, lamp), cx - f, cy - f, 2 * f, 2 * f);
    FxGradientEllipse(c, cx - n, cy - n, 2 * n, 2 * n, FxOpaque(lamp), FxOpaque(FxShade(lamp, 110)));
  } else {
    FxGradientEllipse(c, cx - n, cy - n, 2 * n, 2 * n, FxOpaque(FxRgb(78, 80, 85)),
                      FxOpaque(FxRgb(34, 35, 38)));
  }
  FxFillEllipse(c, FxWithAlpha(64, FxRgb(255, 255, 255)), cx - fx_round(0.55 * n), cy - n + 2,
                fx_round(1.1 * n), fx_round(0.55 * n));

  // The symbol: a ring open at the top and a bar through the gap.
  FxSetColor(c, FxOpaque(on ? FxRgb(255, 255, 255) : FxRgb(150, 153, 158)));
  FxSetLineWidth(c, std::max(2, fx_round(0.1 * f)));
  FxSetLineCap(c, 1);
  // Starts a fresh subpath, so that no line is drawn to the start of the arc from an earlier
  // point.
  FxNewSubPath(c);
  // These angles run with y down, so -90 is the top. Going from -60 through the bottom to 240
  // leaves a gap of 60 degrees centred on the top, where the bar passes through.
  FxArc(c, cx, cy, 0.45 * n, -60 * kDegree, 240 * kDegree);
  FxStroke(c);
  FxMoveTo(c, cx, cy - fx_round(0.55 * n));
  FxLineTo(c, cx, cy - fx_round(0.05 * n));
  FxStroke(c);
}

void FxDrawSwitch(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const bool on = v >= 50;
  const uint32_t track = on ? FxLedColor(e.Skin, FxRgb(45, 200, 95)) : FxRgb(70, 72, 76);
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(46, 48, 52)));
  // The track is at most as high as it is wide and is centred vertically. With w = 60 and h = 30,
  // tw is 52, th is 22 and y0 is 4.
  const int32_t tw = w - 8, th = std::min(w - 8, h - 8), y0 = (h - th) / 2;
  FxFillRoundRect(c, 4, y0, tw, th, th / 2, FxOpaque(track));
  FxFillEllipse(c, FxWithAlpha(37, 0), 6, y0 + 1, tw - 4, th / 2);
  // The thumb keeps 2 points from the track on every side. In the same example it is 18 wide and
  // runs from 6 to 24 when off and from 36 to 54 when on, inside a track from 4 to 56.
  const int32_t d = th - 4, x = on ? w - th - 2 : 6;
  // The thumb's shadow is the same disc moved one point right and down, so it must be drawn before
  // the thumb.
  FxFillEllipse(c, FxWithAlpha(85, 0), x + 1, y0 + 3, d, d);
  FxGradientEllipse(c, x, y0 + 2, d, d, FxOpaque(FxRgb(252, 252, 253)), FxOpaque(FxRgb(205, 207, 211)));
}

}  // namespace zrn::fx
