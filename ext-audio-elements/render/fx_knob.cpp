// KNOB: a metal rotary knob with a pointer dot, between 225 degrees (value 0, lower left) and
// -45 degrees (value 100, lower right) through the top; SCALE adds ticks and numbers 0 to 10,
// light ones when the parent's first plate is black. Angles in degrees, y up.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Maps a share of 0..1 to radians, falling clockwise: 0 gives 225 degrees, 0.5 gives 90 (straight
// up) and 1 gives -45. The ticks, the numbers and the pointer dot all go through it, which keeps
// them aligned.
double knob_angle(double share) { return (225 - 270 * share) * kDegree; }

void scale(TFxContext* c, const TVu& e, int32_t w, int32_t h) {
  const TVu* plate = FxPlateFor(e.Parent);
  const uint32_t color =
      (plate != nullptr && plate->Skin == "BLACK") ? FxRgb(214, 212, 208) : FxRgb(44, 44, 48);
  const int32_t g = std::min(w, h) / 2;
  const double cx = w / 2, cy = h / 2;
  const double width = std::max(1.0, g / 70.0);
  // 51 ticks, one per 2 value points. Every fifth one is longer, and the numbers below fall on
  // every tenth: j / 5 equals i / 50 when i is 10 j.
  for (int32_t i = 0; i <= 50; ++i) {
    const double a = knob_angle(i / 50.0);
    const double outer = (i % 5 == 0 ? 0.76 : 0.71) * g;
    FxLine(c, FxOpaque(color), false, cx + 0.66 * g * std::cos(a), cy - 0.66 * g * std::sin(a),
           cx + outer * std::cos(a), cy - outer * std::sin(a), width);
  }
  // The font has to be set before the height and widths are measured, since the labels are centred
  // with those measurements.
  FxFont(c, "Arial", false, false, std::max(7, fx_round(0.15 * g)));
  const double fh = FxFontHeight(c);
  for (int32_t j = 0; j <= 5; ++j) {
    const std::string label = std::to_string(2 * j);
    const double a = knob_angle(j / 5.0);
    const double x = cx + 0.88 * g * std::cos(a), y = cy - 0.88 * g * std::sin(a);
    FxText(c, label, color, x - FxTextWidth(c, label) / 2, y - fh / 2);
  }
}

}  // namespace

void FxDrawKnob(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const FxSkinColors skin = FxSkin(e.Skin);
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(246, 247, 249)));
  if (e.Scale) scale(c, e, w, h);
  const int32_t half = std::min(w, h) / 2;
  // With a scale the cap stays at 0.6 of the half side, inside the ticks that start at 0.66.
  // Without one it leaves 12 points for the dot ring: half = 50 gives 38, and at 26 and below the
  // radius is 14.
  const int32_t f = e.Scale ? std::max(8, fx_round(0.6 * half)) : (half > 25 ? half - 12 : 14);
  const int32_t cx = w / 2, cy = h / 2;
  if (!e.Scale) {
    for (int32_t i = 0; i < 40; ++i) {
      // Forty dots, 9 degrees apart, starting at the top. They form a full circle, unlike the 270
      // degree travel of the pointer.
      const double a = (i / 40.0 * 360 - 90) * kDegree;  // drawing-layer angles, y down
      FxFillEllipse(c, FxWithAlpha(102, FxRgb(168, 168, 168)),
                    cx + fx_round((f + 9) * std::cos(a)) - 1, cy + fx_round((f + 9) * std::sin(a)) - 1,
                    3, 3);
    }
  }
  FxShadowCircle(c, cx, cy, f);
  FxGradientEllipse(c, cx - f, cy - f, 2 * f, 2 * f, FxOpaque(skin.highlight), FxOpaque(skin.shadow));
  const int32_t u = f - std::max(3, fx_round(0.12 * f));
  FxFillEllipse(c, FxOpaque(FxShade(skin.shadow, 70)), cx - u, cy - u, 2 * u, 2 * u);
  // The dial radius is also the base for the pointer's distance, so the dot stays on the dial.
  // With f = 38, u is 33 and a is 31.
  const int32_t a = std::max(6, u - std::max(2, fx_round(0.03 * f)));
  FxDialFace(c, cx, cy, a, skin.base, skin.lo, skin.hi);
  const int32_t b = fx_round(0.5 * f);
  FxFillEllipse(c, FxWithAlpha(40, FxRgb(255, 255, 255)), cx - b, cy - f + 2, f, b);

  const double t = knob_angle(v / 100.0);
  // The angle has y up and the drawing y down, hence plus for x and minus for y. At v = 50 and a =
  // 31 the dot sits 25 points straight above the centre.
  const int32_t px = cx + fx_round(0.8 * a * std::cos(t));
  const int32_t py = cy - fx_round(0.8 * a * std::sin(t));
  // The translucent halo goes first and the smaller opaque dot on top of it, both around (px, py).
  FxFillEllipse(c, FxWithAlpha(80, skin.accent), px - fx_round(0.13 * f), py - fx_round(0.13 * f),
                fx_round(0.26 * f) + 1, fx_round(0.26 * f) + 1);
  FxFillEllipse(c, FxOpaque(skin.accent), px - fx_round(0.06 * f) - 1, py - fx_round(0.06 * f) - 1,
                fx_round(0.12 * f) + 2, fx_round(0.12 * f) + 2);
}

}  // namespace zrn::fx
