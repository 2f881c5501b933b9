/*
 * Builds paths on a drawing context and fills or strokes them with flat colours or vertical
 * gradients; bevels, shadows and dial faces are stacks of these simple shapes. The path helpers
 * only add outlines, and the fill helpers then set a source and consume the path. Shape fills with
 * no width or height return before touching the context. Text helpers measure and draw with the
 * font last selected on that context, so FxFont has to come first.
 */
#include "ext-audio-elements/shapes/fx_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ext-audio-elements/render/fx_plate.h"
#include "ext-audio-elements/shapes/fx_colors.h"

namespace zrn::fx {

namespace {
constexpr double kPi = std::numbers::pi;
}

// The clamp comes before the cast because converting an out-of-range double to int32_t is
// undefined. Infinities and NaN give 0; 2.5 gives 2 and 3.5 gives 4.
int32_t fx_round(double v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding mode: halves to even
  return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// A unit circle stretched to the box. The negated tests also turn away NaN, and zero sizes must
// not reach FxScale, as cairo can't invert such a matrix. Restoring before the caller strokes
// keeps the line width unstretched.
void FxEllipsePath(TFxContext* c, double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0)) return;
  FxSave(c);
  FxTranslate(c, x + w / 2, y + h / 2);
  FxScale(c, w / 2, h / 2);
  FxNewSubPath(c);
  FxArc(c, 0, 0, 1, 0, 2 * kPi);
  FxRestore(c);
}

// The radius is cut to half the shorter side, so 40 by 10 with r = 8 uses 5. The arcs run
// clockwise from the top right; each one is joined to the previous end by a straight line, which
// makes the sides.
void FxRoundRectPath(TFxContext* c, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  FxNewSubPath(c);
  FxArc(c, x + w - r, y + r, r, -kPi / 2, 0);
  FxArc(c, x + w - r, y + h - r, r, 0, kPi / 2);
  FxArc(c, x + r, y + h - r, r, kPi / 2, kPi);
  FxArc(c, x + r, y + r, r, kPi, 3 * kPi / 2);
  FxClosePath(c);
}

// Fills whatever path is current, so the path has to be built first. A height of 0 or less becomes
// 1 to give the gradient a length. The gradient is freed before the fill, which relies on the
// context keeping its own hold on it.
void FxFillVertical(TFxContext* c, uint32_t top, uint32_t bottom, double y, double h) {
  if (h <= 0) h = 1;
  TFxGradient* g = FxLinearGradient(0, y, 0, y + h);
  FxAddStopArgb(g, top, 0);
  FxAddStopArgb(g, bottom, 1);
  FxSetSourceGradient(c, g);
  FxFreeGradient(g);
  FxFill(c);
}

void FxGradientRect(TFxContext* c, double x, double y, double w, double h, uint32_t top,
                    uint32_t bottom) {
  if (w <= 0 || h <= 0) return;
  FxRect(c, x, y, w, h);
  FxFillVertical(c, top, bottom, y, h);
}

namespace {
// Never below 1, even for a 1-point box, where w / 2 truncates to 0; FxRoundRectPath then cuts
// that 1 down to 0.5.
int32_t limited_radius(int32_t w, int32_t h, int32_t r) {
  return std::max(1, std::min({r, w / 2, h / 2}));
}
}  // namespace

void FxGradientRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
                         uint32_t top, uint32_t bottom) {
  if (w <= 0 || h <= 0) return;
  FxRoundRectPath(c, x, y, w, h, limited_radius(w, h, r));
  FxFillVertical(c, top, bottom, y, h);
}

void FxFillRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
                     uint32_t color) {
  if (w <= 0 || h <= 0) return;
  FxRoundRectPath(c, x, y, w, h, limited_radius(w, h, r));
  FxSetColor(c, color);
  FxFill(c);
}

void FxFillRect(TFxContext* c, uint32_t color, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  FxRect(c, x, y, w, h);
  FxSetColor(c, color);
  FxFill(c);
}

void FxFillEllipse(TFxContext* c, uint32_t color, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  FxEllipsePath(c, x, y, w, h);
  FxSetColor(c, color);
  FxFill(c);
}

void FxGradientEllipse(TFxContext* c, double x, double y, double w, double h, uint32_t top,
                       uint32_t bottom) {
  if (w <= 0 || h <= 0) return;
  FxEllipsePath(c, x, y, w, h);
  FxFillVertical(c, top, bottom, y, h);
}

// Three faint black layers, 2 points lower than the shape and growing outwards. They reach 3
// points past the sides, 1 above and 5 below, and overlap to about 22% black in the middle. Draw
// it before the shape it belongs to.
void FxShadowRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) {
  for (int32_t g = 3; g >= 1; --g) {
    FxFillRoundRect(c, x - g, y - g + 2, w + 2 * g, h + 2 * g, g + r, FxWithAlpha(20, 0));
  }
}

// Same stacking with four discs moved 3 points down: 4 points past the sides, 1 above, 7 below.
void FxShadowCircle(TFxContext* c, int32_t cx, int32_t cy, int32_t r) {
  for (int32_t n = 4; n >= 1; --n) {
    FxFillEllipse(c, FxWithAlpha(16, 0), cx - r - n, cy - r - n + 3, 2 * n + 2 * r, 2 * n + 2 * r);
  }
}

void FxLine(TFxContext* c, uint32_t color, bool round_cap, double x1, double y1, double x2,
            double y2, double width) {
  FxSetLineWidth(c, width);
  FxSetLineCap(c, round_cap ? 1 : 0);
  // The half-point shift centres a 1-point line on a pixel: a vertical line at x = 10 covers 10 to
  // 11 instead of straddling two columns.
  FxMoveTo(c, x1 + 0.5, y1 + 0.5);
  FxLineTo(c, x2 + 0.5, y2 + 0.5);
  FxSetColor(c, color);
  FxStroke(c);
}

void FxTriangle(TFxContext* c, uint32_t color, double x1, double y1, double x2, double y2,
                double x3, double y3) {
  FxMoveTo(c, x1, y1);
  FxLineTo(c, x2, y2);
  FxLineTo(c, x3, y3);
  FxClosePath(c);
  FxSetColor(c, color);
  FxFill(c);
}

void FxBevel(TFxContext* c, int32_t w, int32_t h, bool raised) {
  // a and b are the outer top-left and bottom-right greys, cc and d the inner ones. Bottom and
  // right lines run the full length and own the shared corners: with w = 10 the top line covers 0
  // to 8 and the right line takes column 9.
  const uint32_t a = raised ? 227 : 160, b = raised ? 105 : 255;
  const uint32_t cc = raised ? 255 : 105, d = raised ? 160 : 227;
  auto grey = [](uint32_t g) { return FxOpaque(FxRgb(g, g, g)); };
  FxFillRect(c, grey(a), 0, 0, w - 1, 1);
  FxFillRect(c, grey(a), 0, 0, 1, h - 1);
  FxFillRect(c, grey(b), 0, h - 1, w, 1);
  FxFillRect(c, grey(b), w - 1, 0, 1, h);
  FxFillRect(c, grey(cc), 1, 1, w - 3, 1);
  FxFillRect(c, grey(cc), 1, 1, 1, h - 3);
  FxFillRect(c, grey(d), 1, h - 2, w - 2, 1);
  FxFillRect(c, grey(d), w - 2, 1, 1, h - 2);
}

void FxDialFace(TFxContext* c, int32_t cx, int32_t cy, int32_t r, uint32_t base, int32_t lo,
                int32_t hi) {
  if (r <= 5) {
    FxFillEllipse(c, FxOpaque(FxShade(base, hi)), cx - r, cy - r, 2 * r, 2 * r);
    return;
  }
  TFxGradient* g = FxRadialGradient(cx, cy, 0, cx, cy, r);
  FxAddStopArgb(g, FxOpaque(FxShade(base, hi)), 0);
  FxAddStopArgb(g, FxOpaque(FxShade(base, lo)), 1);
  FxEllipsePath(c, cx - r, cy - r, 2 * r, 2 * r);
  FxSetSourceGradient(c, g);
  FxFreeGradient(g);
  FxFill(c);
  // One spoke every 2 degrees. The doubled angle gives two opposite bright streaks, at 0.7 radians
  // and half a turn on. With lo = 120 and hi = 226 the shade swings 88 around 173, from 85 to 261,
  // and the clamp holds it at 255 so that FxShade stays within a byte.
  for (int i = 0; i < 180; ++i) {
    const double t = i / 180.0 * 2 * kPi;
    const int32_t s = std::clamp(
        (lo + hi) / 2 + fx_round(((hi - lo) / 2 + 35) * std::cos(2 * (t - 0.7))), 12, 255);
    FxLine(c, FxWithAlpha(72, FxShade(base, s)), false, cx, cy, cx + fx_round(r * std::cos(t)),
           cy + fx_round(r * std::sin(t)), 1.3);
  }
  FxFillEllipse(c, FxWithAlpha(64, FxRgb(128, 128, 128)), cx - 2, cy - 2, 4, 4);
}

void FxFont(TFxContext* c, std::string_view family, bool bold, bool italic, double size) {
  // FxSelectFont takes italic before bold, the reverse of this function.
  FxSelectFont(c, family, italic, bold);
  FxSetFontSize(c, size);
}

double FxTextWidth(TFxContext* c, std::string_view text) {
  return text.empty() ? 0 : FxTextExtents(c, text).x_advance;
}

double FxFontHeight(TFxContext* c) { return FxFontExtents(c).height; }

void FxText(TFxContext* c, std::string_view text, uint32_t packed, double x, double y) {
  FxSetRgb(c, packed);
  // Text is placed by its baseline, so the ascent is added to turn the top edge y into one.
  FxMoveTo(c, x, y + FxFontExtents(c).ascent);
  FxShowText(c, text);
}

// Drops one character per pass and measures again with the dots included. If not even the first
// character fits, the result is a bare "...", which may itself be wider than max_width.
std::string FxEllipsis(TFxContext* c, std::string_view text, double max_width) {
  if (FxTextWidth(c, text) <= max_width) return std::string(text);
  std::string start(text);
  while (!start.empty()) {
    if (FxTextWidth(c, start + "...") <= max_width) break;
    // Continuation bytes go first, then their lead byte: never half a character.
    while (!start.empty() && (static_cast<unsigned char>(start.back()) & 0xC0) == 0x80) {
      start.pop_back();
    }
    if (!start.empty()) start.pop_back();
  }
  return start + "...";
}

void FxBackground(TFxContext* c, const TVu& e, int32_t w, int32_t h, uint32_t default_packed) {
  if (!FxPlateUnderlay(c, e, w, h)) {
    // HasBack decides, not the colour value, because 0 is a real back colour: black.
    FxFillRect(c, FxOpaque(e.HasBack ? e.BackColor : default_packed), 0, 0, w, h);
  }
  if (e.Bevel3D) FxBevel(c, w, h, true);
}

}  // namespace zrn::fx
