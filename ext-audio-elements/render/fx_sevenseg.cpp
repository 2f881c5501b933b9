// SEVENSEG: the value in decimal as glowing seven-segment digits with pointed segment ends.
#include <algorithm>
#include <string>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// Bit 0 top (a), then upper right, lower right, bottom, lower left, upper left, middle (g).
constexpr uint8_t kDigitPatterns[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// x and y are the top left corner of the segment's box and length is its long side; the thickness
// is the same for all segments and is passed separately.
struct Segment {
  bool horizontal;
  int32_t x, y, length;
};

// Only adds a closed outline to the current path; the caller strokes or fills it. Both ends taper
// over half the thickness.
void hexagon(TFxContext* c, const Segment& s, int32_t t) {
  const int32_t half = t / 2, x = s.x, y = s.y, n = s.length;
  if (s.horizontal) {
    FxMoveTo(c, x, y + half);
    FxLineTo(c, x + half, y);
    FxLineTo(c, x + n - half, y);
    FxLineTo(c, x + n, y + half);
    FxLineTo(c, x + n - half, y + t);
    FxLineTo(c, x + half, y + t);
  } else {
    FxMoveTo(c, x + half, y);
    FxLineTo(c, x + t, y + half);
    FxLineTo(c, x + t, y + n - half);
    FxLineTo(c, x + half, y + n);
    FxLineTo(c, x, y + n - half);
    FxLineTo(c, x, y + half);
  }
  FxClosePath(c);
}

}  // namespace

void FxDrawSevenSeg(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(12, 14, 12)));
  const uint32_t lit = FxLedColor(e.Skin, FxRgb(255, 70, 45));
  // An unlit segment shows a seventh of the lit colour, raised by 10 so that it never turns fully
  // black: a channel of 255 becomes 46 and one of 0 becomes 10.
  const uint32_t unlit = FxRgb(FxRed(lit) / 7 + 10, FxGreen(lit) / 7 + 10, FxBlue(lit) / 7 + 10);
  const std::string text = std::to_string(v);
  const int32_t count = static_cast<int32_t>(text.size());
  const int32_t H = std::max(14, h - 16);
  // The width is shared among the digits actually shown, so shorter numbers get wider digits.
  // There are no leading zeros: with w = 115, a value of 100 has cells of 33 and a value of 5 a
  // single cell of 99.
  const int32_t C = (w - 16) / count;
  const int32_t D = std::max(10, C - 5);
  const int32_t T = std::max(3, D / 7);
  // X is the length of an upright segment and M the top of the middle bar. With H = 40 and T = 4,
  // X is 14 and M is 26: bars at 8, 26 and 44, uprights from 12 to 26 and from 30 to 44.
  const int32_t X = (H - 3 * T) / 2;
  const int32_t M = 8 + (H - T) / 2;
  for (int32_t i = 0; i < count; ++i) {
    const char ch = text[static_cast<size_t>(i)];
    const uint8_t pattern = kDigitPatterns[(ch >= '0' && ch <= '9') ? ch - '0' : 0];
    const int32_t x0 = 8 + i * C + 2;
    // The order has to match the bits of kDigitPatterns, because the loop below uses the index as
    // the bit number.
    const Segment segments[7] = {
        {true, x0 + T, 8, D - 2 * T},          {false, x0 + D - T, 8 + T, X},
        {false, x0 + D - T, M + T, X},         {true, x0 + T, 8 + H - T, D - 2 * T},
        {false, x0, M + T, X},                 {false, x0, 8 + T, X},
        {true, x0 + T, M, D - 2 * T},
    };
    for (int bit = 0; bit < 7; ++bit) {
      const Segment& s = segments[bit];
      if ((pattern >> bit & 1) == 0) {
        hexagon(c, s, T);
        FxSetColor(c, FxOpaque(unlit));
        FxFill(c);
        continue;
      }
      // A lit segment is built from three passes: a wide translucent stroke as the glow, the solid
      // colour, then a thin white veil. The outline is added again before each pass, and the glow
      // must come first so that it stays behind the solid fill.
      hexagon(c, s, T);
      FxSetLineWidth(c, std::max(2.5, 1.1 * T));
      FxSetLineCap(c, 1);
      FxSetColor(c, FxWithAlpha(85, lit));
      FxStroke(c);
      hexagon(c, s, T);
      FxSetColor(c, FxOpaque(lit));
      FxFill(c);
      hexagon(c, s, T);
      FxSetColor(c, FxWithAlpha(64, FxRgb(255, 255, 255)));
      FxFill(c);
    }
  }
}

}  // namespace zrn::fx
