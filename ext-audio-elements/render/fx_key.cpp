// KEY: a transport key, rectangular (dark, silver or gold face, dropping when pressed) or round
// (ROUND: a brushed cap in a ring), with its symbol. Pressed means value 50 or more, or held down
// by the pointer.
#include <algorithm>
#include <string_view>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

using SymbolDraw = void (*)(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color);

// The colour argument is unnamed because this symbol is red on every face; the parameter stays so
// that the function fits SymbolDraw. The diameter is twice the 0.75 k offset, which keeps the disc
// centred: k = 8 gives a disc 12 wide that starts 6 left of and 6 above (x, y).
void rec(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t) {
  const int32_t d = fx_round(1.5 * k);
  FxFillEllipse(c, FxOpaque(FxRgb(228, 38, 32)), x - fx_round(0.75 * k), y - fx_round(0.75 * k), d, d);
}
// The left edge sits 2 points inside x - k while the tip reaches the full x + k, so the triangle
// is slightly narrower than it is tall.
void play(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  FxTriangle(c, color, x - k + 2, y - k, x + k, y, x - k + 2, y + k);
}
// The tip of the first triangle touches the middle of the second one's base at x, so together they
// span exactly x - k to x + k. Each is one point shorter at top and bottom than the play triangle.
void fast_forward(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  FxTriangle(c, color, x - k, y - k + 1, x, y, x - k, y + k - 1);
  FxTriangle(c, color, x, y - k + 1, x + k, y, x, y + k - 1);
}
void rewind(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  FxTriangle(c, color, x + k, y - k + 1, x, y, x + k, y + k - 1);
  FxTriangle(c, color, x, y - k + 1, x - k, y, x, y + k - 1);
}
void stop(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  const int32_t side = fx_round(1.6 * k);
  FxFillRect(c, color, x - fx_round(0.8 * k), y - fx_round(0.8 * k), side, side);
}
// The triangle's base lies at y + 1 and the bar is drawn below it in the same colour. With k = 20
// the bar starts at y + 7 and is 8 high and 40 wide; the minimum of 2 keeps it visible on tiny
// keys.
void eject(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  FxTriangle(c, color, x - k, y + 1, x, y - k, x + k, y + 1);
  FxFillRect(c, color, x - k, y + fx_round(0.35 * k), 2 * k, std::max(2, fx_round(0.4 * k)));
}
// Two half-size symbols side by side, each 2 e wide and 2 points away from x. With k = 10, e is 6:
// the square covers x - 14 to x - 2 and the eject part x + 2 to x + 14, so this symbol is wider
// than the 2 k of the others.
void stop_eject(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  const int32_t e = fx_round(0.6 * k);
  FxFillRect(c, color, x - 2 * e - 2, y - e, 2 * e, 2 * e);
  FxTriangle(c, color, x + 2, y + fx_round(0.25 * e), x + e + 2, y - e, x + 2 * e + 2,
             y + fx_round(0.25 * e));
  FxFillRect(c, color, x + 2, y + fx_round(0.55 * e), 2 * e, std::max(2, fx_round(0.4 * e)));
}
// The outer edges are fixed at 0.75 k from the centre and the bars grow inwards. With k = 20 each
// bar is 9 wide, covering x - 15 to x - 6 and x + 6 to x + 15.
void pause(TFxContext* c, int32_t x, int32_t y, int32_t k, uint32_t color) {
  const int32_t b = std::max(2, fx_round(0.45 * k));
  FxFillRect(c, color, x - fx_round(0.75 * k), y - k, b, 2 * k);
  FxFillRect(c, color, x + fx_round(0.75 * k) - b, y - k, b, 2 * k);
}

struct SymbolRow {
  const char* word;
  SymbolDraw draw;
};

// Words are compared exactly, including case. A new symbol needs a draw function with the
// SymbolDraw signature and a row here; symbol() needs no change.
constexpr SymbolRow kSymbols[] = {
    {"REC", rec},   {"PLAY", play},   {"FF", fast_forward},       {"REW", rewind},
    {"STOP", stop}, {"EJECT", eject}, {"STOPEJECT", stop_eject}, {"PAUSE", pause},
};

// Around the centre (x, y) for a size s; no symbol word draws nothing.
void symbol(TFxContext* c, std::string_view word, int32_t x, int32_t y, int32_t s, uint32_t packed) {
  // The draw functions take a half size. The floor of 3 keeps their small offsets meaningful: s =
  // 5 would give 2 and is raised to 3.
  const int32_t k = std::max(3, s / 2);
  for (const SymbolRow& row : kSymbols) {
    if (word == row.word) return row.draw(c, x, y, k, FxOpaque(packed));
  }
}

struct KeyFace {
  uint32_t top, bottom, edge_top, edge_bottom, symbol;  // packed
};

// Gold is tested inside the shared branch, so it wins when Silver is set as well. The colours stay
// packed, without alpha, because rectangular_key may still shade them before it makes them opaque.
KeyFace face_of(const TVu& e) {
  if (e.Silver || e.Skin == "GOLD") {
    const bool gold = e.Skin == "GOLD";
    const uint32_t bottom = gold ? FxRgb(168, 146, 100) : FxRgb(150, 152, 158);
    return {gold ? FxRgb(246, 232, 200) : FxRgb(240, 241, 243), bottom, FxShade(bottom, 200),
            FxShade(bottom, 120), FxRgb(34, 34, 38)};
  }
  return {FxRgb(74, 76, 82), FxRgb(20, 21, 24), FxRgb(30, 31, 34), FxRgb(6, 6, 7),
          FxRgb(226, 228, 232)};
}

// The lower end of the face stays at h - 2 in both states; pressing lowers the top and thins the
// front edge. With h = 40 a raised key has drop 0, m 36 and o 9, so the face runs from 2 to 38 and
// the edge starts at 29. Pressed, drop is 4, m 32 and o 3: the face starts at 6 and the edge at
// 35.
void rectangular_key(TFxContext* c, const TVu& e, int32_t w, int32_t h, bool pressed) {
  FxFillRoundRect(c, 0, 0, w, h, 3, FxOpaque(FxRgb(18, 18, 20)));
  KeyFace face = face_of(e);
  int32_t drop = 0;
  if (pressed) {
    face.top = FxShade(face.top, 190);
    face.bottom = FxShade(face.bottom, 200);
    drop = std::max(2, fx_round(0.1 * h));
  }
  const int32_t m = h - drop - 4;
  const int32_t o = pressed ? std::max(2, fx_round(0.1 * m)) : std::max(3, fx_round(0.24 * m));
  FxGradientRoundRect(c, 2, drop + 2, w - 4, m, 3, FxOpaque(face.top), FxOpaque(face.bottom));
  const uint32_t white = FxRgb(255, 255, 255);
  if (!pressed) {
    FxGradientRect(c, 4, drop + 3, w - 8, std::max(2, m / 6), FxWithAlpha(80, white),
                   FxWithAlpha(0, white));
  }
  // Painted over the lower part of the face, so it has to follow the face gradient. Its top, h - o
  // - 2, is the same row as edge_y below, which puts the light line right on the fold.
  FxGradientRoundRect(c, 2, h - o - 2, w - 4, o, 3, FxOpaque(face.edge_top), FxOpaque(face.edge_bottom));
  const int32_t edge_y = m + drop + 2 - o;
  FxLine(c, FxWithAlpha(56, white), false, 4, edge_y, w - 5, edge_y, 1);
  // The symbol is centred in the part of the face above the front edge and sized from that part,
  // so it moves down with the key. At h = 40 its centre goes from 15 when raised to 20 when
  // pressed.
  symbol(c, e.KeySymbol, w / 2, drop + (m - o) / 2 + 2, fx_round(0.42 * std::min(w - 4, m - o)),
         face.symbol);
}

// d is the radius of the dark ring and f that of the cap; pressing shrinks the cap instead of
// moving it. A 60 x 60 key has d = 28, with f = 25 when raised and 21 when pressed.
void round_key(TFxContext* c, const TVu& e, int32_t w, int32_t h, bool pressed) {
  const int32_t cx = w / 2, cy = h / 2;
  const int32_t d = std::max(5, std::min(w, h) / 2 - 2);
  FxFillEllipse(c, FxOpaque(FxRgb(20, 20, 22)), cx - d, cy - d, 2 * d, 2 * d);
  const int32_t f = pressed ? d - std::max(2, d / 4) : d - std::max(1, d / 8);
  // The shadow goes under the cap, so it is drawn first; a pressed cap casts none.
  if (!pressed) FxShadowCircle(c, cx, cy, f);
  FxGradientEllipse(c, cx - f, cy - f, 2 * f, 2 * f, FxOpaque(FxRgb(252, 252, 253)),
                    FxOpaque(FxRgb(100, 102, 108)));
  FxDialFace(c, cx, cy, f - std::max(1, f / 6), FxRgb(255, 255, 255), pressed ? 90 : 125,
             pressed ? 190 : 235);
  symbol(c, e.KeySymbol, cx, cy, fx_round(0.8 * f), FxRgb(30, 30, 34));
}

}  // namespace

void FxDrawKey(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  FxBackground(c, e, w, h, FxSkinBack(e, FxRgb(200, 201, 204)));
  // The pointer state is combined with the value here, once, so both shapes follow the same rule.
  const bool pressed = v >= 50 || e.Pressed;
  if (e.Round) {
    round_key(c, e, w, h, pressed);
  } else {
    rectangular_key(c, e, w, h, pressed);
  }
}

}  // namespace zrn::fx
