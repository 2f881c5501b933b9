// CASSETTE: a deck window with its spindles; a compact or open-reel cassette sliding in and out
// from above; the info card it turns round to (squeezed sideways while it turns); the glass
// frame over it all. Drawing-layer angles (radians, y down); the tape position is the share of
// tape on the right-hand reel.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "ext-audio-elements/core/fx_cassette.h"
#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// Paints a tape deck from back to front: the deck and its spindles, the cassette or card, then the
// glass. deck_geometry works out one set of pixel positions that the painters share, which keeps
// spindles, hubs and tape packs aligned. The value v is the tape position in percent, while
// InsertPos and FlipPos are percentages of a movement. During a turn the face is first drawn on a
// separate surface, then squeezed onto the deck.
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
const uint32_t kWhite = FxRgb(255, 255, 255);

// The box cw by ch at x0, y0 is where a fully inserted cassette sits, and the card uses the same
// box.
struct Deck {
  int32_t w, h;
  int32_t cw, ch, x0, y0;
  int32_t l;                  // the unit of the spindles and hubs
  int32_t left_x, right_x;    // spindle centres
  int32_t spindle_y;
};

// Fits a box of ratio 1.574 into 88% of the width, or 86% of the height if that is tighter. For
// 400 by 200 the width gives 352 by 224, too tall for 172, so the box becomes 271 by 172 at 64,
// 14.
Deck deck_geometry(int32_t w, int32_t h) {
  Deck d{};
  d.w = w;
  d.h = h;
  d.cw = fx_round(0.88 * w);
  d.ch = fx_round(d.cw / 1.574);
  if (fx_round(0.86 * h) < d.ch) {
    d.ch = fx_round(0.86 * h);
    d.cw = fx_round(d.ch * 1.574);
  }
  d.x0 = (w - d.cw) / 2;
  d.y0 = (h - d.ch) / 2;
  d.l = std::max(4, fx_round(0.08 * d.ch));
  d.left_x = d.x0 + fx_round(0.288 * d.cw);
  // Mirrors left_x within the box, so both spindles are equally far from their edges.
  d.right_x = d.x0 + d.cw - fx_round(0.288 * d.cw);
  d.spindle_y = d.y0 + fx_round(0.43 * d.ch);
  return d;
}

// Three arms 120 degrees apart turn with the angle, in radians. The cap is drawn last to cover the
// point where they meet.
void spindle(TFxContext* c, int32_t cx, int32_t cy, int32_t r, double angle) {
  FxFillEllipse(c, FxOpaque(FxRgb(60, 60, 64)), cx - r, cy - r, 2 * r, 2 * r);
  for (int k = 0; k < 3; ++k) {
    const double a = angle + k * 120 * kDegree;
    FxLine(c, FxOpaque(FxRgb(215, 215, 220)), false, cx, cy, cx + 0.85 * r * std::cos(a),
           cy + 0.85 * r * std::sin(a), std::max(2.0, 0.22 * r));
  }
  FxGradientEllipse(c, cx - r / 2.0, cy - r / 2.0, r, r, FxOpaque(FxRgb(250, 250, 252)),
                    FxOpaque(FxRgb(140, 142, 148)));
}

// The spindles use the same angles as the hubs, so they turn together and show on their own when
// no cassette covers them.
void deck(TFxContext* c, const TVu& e, const Deck& d) {
  FxGradientRect(c, 0, 0, d.w, d.h, FxOpaque(FxRgb(40, 40, 44)), FxOpaque(FxRgb(10, 10, 12)));
  const int32_t r = std::max(3, fx_round(0.6 * d.l));
  spindle(c, d.left_x, d.spindle_y, r, e.LeftAngle);
  spindle(c, d.right_x, d.spindle_y, r, e.RightAngle);
}

void hub(TFxContext* c, int32_t cx, int32_t cy, int32_t r, double angle) {
  FxGradientEllipse(c, cx - r, cy - r, 2 * r, 2 * r, FxOpaque(FxRgb(246, 246, 242)),
                    FxOpaque(FxRgb(190, 190, 184)));
  const int32_t disc = fx_round(0.7 * r);
  FxFillEllipse(c, FxOpaque(FxRgb(26, 26, 28)), cx - disc, cy - disc, 2 * disc, 2 * disc);
  // Six teeth point inwards: each has its base on the dark disc's edge at 0.7 r, 0.22 radians
  // either side of its direction, and its tip at 0.35 r.
  for (int k = 0; k < 6; ++k) {
    const double b = angle + k * 60 * kDegree;
    FxTriangle(c, FxOpaque(FxRgb(240, 240, 236)), cx + 0.7 * r * std::cos(b - 0.22),
               cy + 0.7 * r * std::sin(b - 0.22), cx + 0.7 * r * std::cos(b + 0.22),
               cy + 0.7 * r * std::sin(b + 0.22), cx + 0.35 * r * std::cos(b),
               cy + 0.35 * r * std::sin(b));
  }
}

// Fills a 72 degree wedge. Angles come in as degrees and are converted for FxArc; a radius of 0 or
// less draws nothing.
void sector(TFxContext* c, int32_t cx, int32_t cy, double r, double from_degrees, uint32_t color) {
  if (r <= 0) return;
  FxMoveTo(c, cx, cy);
  FxArc(c, cx, cy, r, from_degrees * kDegree, (from_degrees + 72) * kDegree);
  FxClosePath(c);
  FxSetColor(c, color);
  FxFill(c);
}

void open_reel(TFxContext* c, int32_t cx, int32_t cy, int32_t R, double tape, double angle) {
  FxGradientEllipse(c, cx - R, cy - R, 2 * R, 2 * R, FxOpaque(FxRgb(246, 214, 108)),
                    FxOpaque(FxRgb(176, 132, 40)));
  const int32_t window = fx_round(0.86 * R);
  for (int k = 0; k < 3; ++k) {
    // The angle arrives in radians and becomes degrees for sector(). Windows of 72 degrees every
    // 120 leave spokes of 48 between them.
    const double from = angle / kDegree + 120 * k + 12;
    sector(c, cx, cy, window, from, FxOpaque(FxRgb(30, 28, 26)));
    // The tape covers the inner part of the same wedge, limited to the window's radius so it
    // cannot spill onto the rim.
    sector(c, cx, cy, std::min(window, fx_round(tape)), from, FxOpaque(FxRgb(70, 46, 30)));
  }
  const int32_t half = fx_round(0.42 * R);
  FxGradientEllipse(c, cx - half, cy - half, fx_round(0.84 * R), fx_round(0.84 * R),
                    FxOpaque(FxRgb(250, 224, 130)), FxOpaque(FxRgb(190, 146, 52)));
  FxFillEllipse(c, FxWithAlpha(48, kWhite), cx - fx_round(0.7 * R), cy - R + 2,
                fx_round(1.4 * R), fx_round(0.7 * R));
}

// Here y is the top of the shell, which may be partly above the deck, reel_y the line of the hubs,
// and p the share of tape on the right.
void compact_cassette(TFxContext* c, const TVu& e, const Deck& d, int32_t y, int32_t reel_y,
                      double p) {
  const int32_t x0 = d.x0, cw = d.cw, ch = d.ch, l = d.l;
  FxGradientRoundRect(c, x0, y, cw, ch, fx_round(0.05 * ch), FxOpaque(FxRgb(64, 64, 70)),
                      FxOpaque(FxRgb(24, 24, 28)));
  const int32_t label_x = x0 + fx_round(0.06 * cw), label_w = fx_round(0.88 * cw);
  FxGradientRoundRect(c, label_x, y + fx_round(0.07 * ch), label_w, fx_round(0.62 * ch), 3,
                      FxOpaque(FxRgb(244, 240, 226)), FxOpaque(FxRgb(226, 220, 200)));
  const int32_t stripe = std::max(2, fx_round(0.035 * ch));
  FxFillRect(c, FxOpaque(FxRgb(214, 64, 36)), label_x, y + fx_round(0.59 * ch), label_w, stripe);
  FxFillRect(c, FxOpaque(FxRgb(242, 160, 40)), label_x, y + fx_round(0.63 * ch), label_w, stripe);

  const int32_t H = fx_round(2.3 * l);
  // The window reaches 2.3 l beyond each hub centre, so it follows the spindles' spacing.
  const int32_t wx = d.left_x - H, wy = reel_y - fx_round(1.85 * l);
  const int32_t ww = d.right_x + H - wx, wh = fx_round(3.7 * l);
  const int32_t wr = fx_round(0.9 * l);
  FxFillRoundRect(c, wx, wy, ww, wh, wr, FxOpaque(FxRgb(36, 30, 28)));
  FxSave(c);
  // Keeps the corner radius between 1 and half the shorter side. The clip is needed because a pack
  // may reach 0.3 ch, more than the window's half height of about 0.15 ch.
  FxRoundRectPath(c, wx, wy, ww, wh, std::max(1, std::min({wr, ww / 2, wh / 2})));
  FxClip(c);
  const double pack_max = fx_round(0.3 * ch);
  // The two shares add up to 1, so one pack grows as the other shrinks: p = 0.25 gives 0.75 on the
  // left and 0.25 on the right.
  for (const auto& [x, share] : {std::pair{d.left_x, 1 - p}, std::pair{d.right_x, p}}) {
    const double r = FxPackRadius(1.05 * l, pack_max, share);
    FxGradientEllipse(c, x - r, reel_y - r, 2 * r, 2 * r, FxOpaque(FxRgb(104, 70, 46)),
                      FxOpaque(FxRgb(62, 40, 26)));
  }
  FxGradientRect(c, wx, wy, ww, wh / 2, FxWithAlpha(48, kWhite), FxWithAlpha(0, kWhite));
  FxRestore(c);
  // Hubs follow the packs, which would otherwise cover them.
  hub(c, d.left_x, reel_y, l, e.LeftAngle);
  hub(c, d.right_x, reel_y, l, e.RightAngle);

  FxMoveTo(c, x0 + fx_round(0.12 * cw), y + ch);
  FxLineTo(c, x0 + fx_round(0.18 * cw), y + fx_round(0.76 * ch));
  FxLineTo(c, x0 + fx_round(0.82 * cw), y + fx_round(0.76 * ch));
  FxLineTo(c, x0 + fx_round(0.88 * cw), y + ch);
  FxClosePath(c);
  FxSetColor(c, FxOpaque(FxRgb(50, 50, 55)));
  FxFill(c);
  for (int k = 0; k < 3; ++k) {
    FxFillRect(c, FxOpaque(FxRgb(12, 12, 14)), x0 + fx_round((0.3 + 0.17 * k) * cw),
               y + fx_round(0.85 * ch), std::max(3, fx_round(0.06 * cw)),
               std::max(3, fx_round(0.08 * ch)));
  }
  const int32_t q = std::max(3, fx_round(0.05 * ch));
  const int32_t sx = fx_round(0.025 * cw), top = y + fx_round(0.035 * ch);
  const int32_t bottom = y + ch - fx_round(0.085 * ch);
  // These are top left corners, so the right-hand pair also subtracts the screw's size q to mirror
  // the left.
  for (const auto& [x, sy] : {std::pair{x0 + sx, top}, std::pair{x0 + cw - sx - q, top},
                              std::pair{x0 + sx, bottom}, std::pair{x0 + cw - sx - q, bottom}}) {
    FxFillEllipse(c, FxOpaque(FxRgb(170, 170, 176)), x, sy, q, q);
  }

  FxSave(c);
  // Clips the label to its strip, from 0.15 to 0.93 of the width, so long text cannot run over the
  // shell.
  FxRect(c, x0 + fx_round(0.15 * cw), y + fx_round(0.08 * ch), fx_round(0.78 * cw),
         fx_round(0.2 * ch));
  FxClip(c);
  FxFont(c, "cursive", false, false, std::max(8, fx_round(0.11 * ch)));
  FxText(c, e.Label, FxRgb(24, 40, 120), x0 + fx_round(0.17 * cw), y + fx_round(0.085 * ch));
  FxRestore(c);
  FxFont(c, "Arial", true, false, std::max(9, fx_round(0.15 * ch)));
  FxText(c, "A", FxRgb(30, 30, 34), x0 + fx_round(0.08 * cw), y + fx_round(0.08 * ch));
}

void reel_cassette(TFxContext* c, const TVu& e, const Deck& d, int32_t y, int32_t reel_y,
                   double p) {
  const int32_t x0 = d.x0, cw = d.cw, ch = d.ch, l = d.l;
  const int32_t R = fx_round(0.33 * ch);
  FxFillRoundRect(c, x0, y, cw, ch, fx_round(0.05 * ch), FxWithAlpha(64, FxRgb(200, 210, 220)));
  // Same radius as the window in open_reel, the upper limit handed to FxPackRadius for both reels.
  const double tape_max = fx_round(0.86 * R);
  open_reel(c, d.left_x, reel_y, R, FxPackRadius(1.6 * l, tape_max, 1 - p), e.LeftAngle);
  open_reel(c, d.right_x, reel_y, R, FxPackRadius(1.6 * l, tape_max, p), e.RightAngle);
  hub(c, d.left_x, reel_y, fx_round(0.9 * l), e.LeftAngle);
  hub(c, d.right_x, reel_y, fx_round(0.9 * l), e.RightAngle);
  FxFillRoundRect(c, x0 + fx_round(0.14 * cw), y + fx_round(0.8 * ch), fx_round(0.72 * cw),
                  fx_round(0.18 * ch), 3, FxWithAlpha(48, FxRgb(232, 240, 248)));
  FxLine(c, FxWithAlpha(160, kWhite), false, x0 + 4, y + 1, x0 + cw - 4, y + 1, 1.3);
  FxLine(c, FxWithAlpha(160, kWhite), false, x0 + 1, y + 4, x0 + 1, y + ch - 4, 1.3);
  FxLine(c, FxWithAlpha(96, kWhite), false, x0 + 2, y + ch - 2, x0 + cw - 2, y + ch - 2, 1);
  FxLine(c, FxWithAlpha(96, kWhite), false, x0 + cw - 2, y + 3, x0 + cw - 2, y + ch - 3, 1);
  // The font has to be set before FxTextWidth measures the label for centring.
  FxFont(c, "Arial", true, false, std::max(8, fx_round(0.075 * ch)));
  FxText(c, e.Label, FxRgb(236, 240, 244), x0 + (cw - FxTextWidth(c, e.Label)) / 2,
         y + fx_round(0.83 * ch));
}

void cassette(TFxContext* c, const TVu& e, const Deck& d, int32_t v) {
  if (!e.Loaded) return;
  // At 0 the cassette is in place; at 100 its top is at -(ch + 4), so its lower edge is 4 pixels
  // above the deck and out of sight.
  const int32_t y = d.y0 - fx_round(e.InsertPos / 100.0 * (d.y0 + d.ch + 4));
  FxShadowRoundRect(c, d.x0, y, d.cw, d.ch, fx_round(0.05 * d.ch));
  // Repeats the 0.43 used for spindle_y, so the hubs land exactly on the spindles when InsertPos
  // is 0.
  const int32_t reel_y = y + fx_round(0.43 * d.ch);
  const double p = v / 100.0;
  if (e.Reel) {
    reel_cassette(c, e, d, y, reel_y, p);
  } else {
    compact_cassette(c, e, d, y, reel_y, p);
  }
}

void card(TFxContext* c, const TVu& e, const Deck& d) {
  const int32_t x0 = d.x0, y0 = d.y0, cw = d.cw, ch = d.ch;
  const int32_t r = fx_round(0.05 * ch);
  FxShadowRoundRect(c, x0, y0, cw, ch, r);
  FxGradientRoundRect(c, x0, y0, cw, ch, r, FxOpaque(FxRgb(248, 245, 234)),
                      FxOpaque(FxRgb(228, 222, 202)));
  const int32_t B = std::max(12, fx_round(0.15 * ch));
  FxGradientRoundRect(c, x0, y0, cw, B, r, FxOpaque(FxRgb(36, 46, 88)),
                      FxOpaque(FxRgb(20, 26, 54)));
  FxFillRect(c, FxOpaque(FxRgb(214, 64, 36)), x0, y0 + B, cw, std::max(2, ch / 40));
  const int32_t M = std::max(10, fx_round(0.115 * ch));
  // Ruled lines are M apart, the same pitch as the text rows below, and stop short of the card's
  // lower edge.
  for (int32_t y = y0 + B + M + fx_round(0.55 * M); y < y0 + ch - 4; y += M) {
    FxLine(c, FxWithAlpha(96, FxRgb(70, 110, 190)), false, x0 + 8, y, x0 + cw - 8, y, 1);
  }
  FxFont(c, "Arial", true, false, std::max(8, fx_round(0.55 * B)));
  const int32_t header_y = y0 + (B - fx_round(FxFontHeight(c))) / 2;
  const uint32_t header = FxRgb(242, 236, 220);
  FxText(c, "SIDE A", header, x0 + 10, header_y);
  const std::string_view brand = "QUORVANE  C-90";
  FxText(c, brand, header, x0 + cw - 10 - FxTextWidth(c, brand), header_y);

  int32_t Y = y0 + B + fx_round(0.25 * M);
  std::string_view rest = e.InfoText;
  // A row is drawn when its full height M still fits on the card; further text is dropped. The
  // first row is the bold title.
  for (bool first = true; y0 + ch >= Y + M; first = false) {
    const size_t bar = rest.find('|');
    // With no bar left, substr takes the whole remainder. "A|B" gives two rows, and an empty text
    // gives one empty title.
    const std::string_view line = rest.substr(0, bar);
    if (first) {
      FxFont(c, "Arial", true, false, fx_round(0.86 * M));
    } else {
      FxFont(c, "Arial", false, false, fx_round(0.7 * M));
    }
    // FxEllipsis and FxFontHeight depend on the font just chosen. Subtracting the height sets the
    // text on the bottom of its row.
    FxText(c, FxEllipsis(c, line, cw - 24), first ? FxRgb(20, 24, 60) : FxRgb(30, 40, 96), x0 + 12,
           Y + M - fx_round(FxFontHeight(c)));
    Y += M;
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
}

void frame(TFxContext* c, const Deck& d) {
  const int32_t w = d.w, h = d.h;
  FxGradientRect(c, 0, 0, w, fx_round(0.42 * h), FxWithAlpha(36, kWhite), FxWithAlpha(0, kWhite));
  // Dark lines at the top and left with light ones at the bottom and right make the deck look
  // sunken.
  FxLine(c, FxWithAlpha(144, 0), false, 0, 1, w, 1, 2);
  FxLine(c, FxWithAlpha(144, 0), false, 1, 0, 1, h, 2);
  FxLine(c, FxWithAlpha(80, kWhite), false, 0, h - 1, w, h - 1, 1);
  FxLine(c, FxWithAlpha(80, kWhite), false, w - 1, 0, w - 1, h, 1);
}

// The face being turned, drawn whole into its own surface and squeezed to the turn's width.
void turning_face(TFxContext* c, const TVu& e, const Deck& d, int32_t v, bool cassette_face) {
  std::unique_ptr<TFxSurface, void (*)(TFxSurface*)> face(FxSurfaceCreate(false, d.w, d.h),
                                                          FxSurfaceFree);
  // Without a surface the turning face is skipped, and the caller's deck and glass still appear.
  if (!face) return;
  TFxContext* fc = FxContextForSurface(face.get());
  // The deck goes in first so that the see-through reel shell and the rounded corners have a
  // background.
  deck(fc, e, d);
  if (cassette_face) {
    cassette(fc, e, d, v);
  } else {
    card(fc, e, d);
  }
  FxContextFree(fc);
  const int32_t s =
      std::max(2, fx_round(d.cw * std::fabs(std::cos(kPi * e.FlipPos / 100.0))));
  FxSave(c);
  const int32_t sx = d.x0 + (d.cw - s) / 2;
  // Set before the translate and scale, so the clip is in deck pixels and trims the surface to the
  // squeezed box.
  FxRect(c, sx, d.y0, s, d.ch);
  FxClip(c);
  FxTranslate(c, sx, d.y0);
  FxScale(c, static_cast<double>(s) / d.cw, 1);
  // The offset is in scaled units: it brings the box's corner in the surface to sx, y0, leaving
  // the height unsqueezed.
  FxSetSourceSurface(c, face.get(), -d.x0, -d.y0);
  FxPaint(c);
  FxRestore(c);
}

}  // namespace

void FxDrawCassette(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const Deck d = deck_geometry(std::max(40, w), std::max(30, h));
  const bool cassette_face =
      (e.FlipPos < 50 && !e.CardSide) || (e.FlipPos >= 50 && e.CardSide);
  if (e.FlipPos == 0) {
    deck(c, e, d);
    // With nothing loaded, cassette() returns at once, so a resting deck stays empty even when
    // CardSide is set.
    if (cassette_face || !e.Loaded) {
      cassette(c, e, d, v);
    } else {
      card(c, e, d);
    }
  } else {
    deck(c, e, d);
    turning_face(c, e, d, v, cassette_face);
  }
  frame(c, d);
}

}  // namespace zrn::fx
