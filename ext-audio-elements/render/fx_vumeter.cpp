// VUMETER: moving-needle meter with three faces, chosen on every paint: fluorescent (FLUO),
// classic paper scale (CLASSIC or LAMP), else the default thin-arc panel. Angles are degrees
// counter-clockwise from the positive x axis with y up, as on a meter's scale.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ext-audio-elements/render/fx_render.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

namespace {

// One mark of a scale. The positions are uneven, so the needle moves linearly with the value while
// the printed numbers do not.
struct ScaleLabel {
  const char* text;
  double position;  // along the scale, 0..1
};

constexpr ScaleLabel kClassicLabels[] = {{"-", 0.04}, {"20", 0.15}, {"10", 0.31},
                                         {"7", 0.43}, {"5", 0.53},  {"3", 0.63},
                                         {"0", 0.73}, {"3", 0.87},  {"+", 0.97}};
// Must stay equal to the position of the "0" label: the faces colour a mark red when its position
// is at or above this limit, and the red arc starts here too.
constexpr double kClassicRedZone = 0.73;

constexpr ScaleLabel kFluoLabels[] = {{"20", 0.03}, {"10", 0.2}, {"7", 0.31}, {"5", 0.41},
                                      {"3", 0.53},  {"2", 0.6},  {"1", 0.67}, {"0", 0.74},
                                      {"1", 0.81},  {"2", 0.88}, {"3", 0.95}};
// The same tie as on the classic scale: this is the position of the "0" label, and the green arcs
// end where the red ones begin.
constexpr double kFluoRedZone = 0.74;

const uint32_t kWhite = FxRgb(255, 255, 255);

struct Point {
  int32_t x, y;
};

// Turns a distance and an angle around the pivot into a whole drawing point. The sine is
// subtracted because y grows downwards on the drawing: 50 points at 90 degrees from (100, 200)
// give (100, 150).
Point at_angle(int32_t px, int32_t py, double distance, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {px + fx_round(distance * std::cos(a)), py - fx_round(distance * std::sin(a))};
}

// Classic and fluorescent scales: position 0 at 140 degrees, 1 at 40 degrees.
double scale_angle(double position) { return 140 - 100 * position; }

// Puts the points from at_angle into FxLine's argument order; round_cap picks rounded line ends.
void line(TFxContext* c, uint32_t paint, bool round_cap, Point a, Point b, double width) {
  FxLine(c, paint, round_cap, a.x, a.y, b.x, b.y, width);
}

// A polyline of `segments` along the scale at `radius`, points offset by half a point.
void scale_arc(TFxContext* c, Point pivot, double radius, double from, double to, int segments,
               uint32_t paint, double width, bool round_cap) {
  FxSetLineWidth(c, width);
  FxSetLineCap(c, round_cap ? 1 : 0);
  // Both ends are included, so n segments need n + 1 points. The first point opens the path and
  // the others extend it, and a single stroke then paints it all; a translucent arc therefore does
  // not get darker at its joints.
  for (int i = 0; i <= segments; ++i) {
    const Point p = at_angle(pivot.x, pivot.y, radius, scale_angle(from + (to - from) * i / segments));
    if (i == 0) {
      FxMoveTo(c, p.x + 0.5, p.y + 0.5);
    } else {
      FxLineTo(c, p.x + 0.5, p.y + 0.5);
    }
  }
  FxSetColor(c, paint);
  FxStroke(c);
}

// Text centred on a point, kept `margin` points inside both sides of the element.
void centred_label(TFxContext* c, const char* text, Point at, uint32_t packed, int32_t w,
                   int32_t margin) {
  // Measured with the font set at the moment, so callers choose the font first.
  const int32_t tw = fx_round(FxTextWidth(c, text));
  int32_t x = std::max(margin, at.x - tw / 2);
  // The right side is checked last and wins if the text is too wide for both margins. With w =
  // 200, margin 8 and a text 20 wide centred on 195, x goes from 185 to 172.
  if (x + tw > w - margin) x = w - tw - margin;
  FxText(c, text, packed, x, at.y - fx_round(FxFontHeight(c)) / 2);
}

// This face has its own sweep of 110 degrees, from 145 down to 35, and does not use scale_angle. A
// light skin replaces the whole palette, including the element's BackColor, and always gets the
// bevel. The value also appears as a number in the lower left corner.
void default_face(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const bool light = FxIsLightSkin(e.Skin);
  const uint32_t back = light ? FxRgb(240, 240, 240) : e.BackColor;
  const uint32_t scale = light ? FxRgb(90, 92, 96) : FxRgb(200, 205, 215);
  const uint32_t red = light ? FxRgb(150, 95, 85) : FxRgb(235, 60, 50);
  const uint32_t needle = light ? FxRgb(45, 47, 51) : FxRgb(255, 130, 40);
  const uint32_t pivot_color = light ? FxRgb(120, 122, 126) : FxRgb(235, 235, 240);
  const uint32_t caption = light ? FxRgb(85, 88, 92) : FxRgb(120, 200, 255);
  const uint32_t value_text = light ? FxRgb(95, 98, 102) : FxRgb(150, 160, 175);

  FxFillRect(c, FxOpaque(back), 0, 0, w, h);
  if (light || e.Bevel3D) FxBevel(c, w, h, false);
  const Point pivot = {w / 2, h - h / 6 - 2};
  // The radius is limited by the height and by half the width, with a minimum of 12. With w = 200
  // and h = 120 the pivot is at (100, 98) and r is 90.
  const int32_t r = std::max(12, std::min(h - 18, w / 2 - 10));

  // Each piece is a line of its own because colour and width change along the way. The first red
  // piece is number 39, as 38 / 48 is still below 0.8.
  for (int j = 1; j <= 48; ++j) {
    const bool in_red = j / 48.0 >= 0.8;
    line(c, FxOpaque(in_red ? red : scale), true,
         at_angle(pivot.x, pivot.y, 0.97 * r, 145 - 110.0 * (j - 1) / 48),
         at_angle(pivot.x, pivot.y, 0.97 * r, 145 - 110.0 * j / 48), in_red ? 2.4 : 1.4);
  }
  // The ticks from 8 on are red, which agrees with the limit of 0.8 on the arc.
  for (int i = 0; i <= 10; ++i) {
    const double a = 145 - 110.0 * i / 10;
    line(c, FxOpaque(i > 7 ? red : scale), true, at_angle(pivot.x, pivot.y, 0.8 * r, a),
         at_angle(pivot.x, pivot.y, 0.96 * r, a), i > 7 ? 2.4 : 1.4);
  }
  // The needle ends inside the ring of ticks, and the pivot disc drawn next covers its root. At v
  // = 50 it points straight up.
  line(c, FxOpaque(needle), true, pivot, at_angle(pivot.x, pivot.y, 0.86 * r, 145 - 110.0 * v / 100),
       2.8);
  FxFillEllipse(c, FxOpaque(pivot_color), pivot.x - 5, pivot.y - 5, 10, 10);
  FxFont(c, "Sans", false, false, 11);
  FxText(c, "VU", caption, pivot.x - 8, 3);
  FxText(c, std::to_string(v), value_text, 5, h - 16);
}

// An ellipse filled with a radial gradient from its centre to its rim.
void radial_ellipse(TFxContext* c, double x, double y, double w, double h, uint32_t inner,
                    uint32_t outer) {
  // An empty size would make the scaling below collapse the drawing to nothing, so it is left out
  // before any state is changed.
  if (w <= 0 || h <= 0) return;
  // The saved state keeps the shift and scaling from leaking into later drawing, so every path
  // from here on must reach FxRestore.
  FxSave(c);
  FxTranslate(c, x + w / 2, y + h / 2);
  FxScale(c, w / 2, h / 2);
  FxNewSubPath(c);
  // The path is a unit circle and the gradient has radius 1 in the same scaled space; the scaling
  // stretches both into the same ellipse, so the outer colour falls exactly on the rim.
  FxArc(c, 0, 0, 1, 0, 2 * std::numbers::pi);
  TFxGradient* g = FxRadialGradient(0, 0, 0, 0, 0, 1);
  FxAddStopArgb(g, inner, 0);
  FxAddStopArgb(g, outer, 1);
  FxSetSourceGradient(c, g);
  FxFreeGradient(g);
  FxFill(c);
  FxRestore(c);
}

// The face lies inside a 6 point frame, and everything on it is measured from the face's height.
// Radius and pivot depend on fh alone, so a wider element gets more paper at the sides, not a
// larger scale. With h = 212, fh is 200, the pivot lies at y = 194 and r is 140.
void classic_face(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const int32_t fw = w - 12, fh = h - 12;
  const Point pivot = {w / 2, h - fx_round(fh * 0.06) - 6};
  const int32_t r = fx_round(fh * 0.7);
  const double s = fh / 200.0;
  // Line widths are given for a face 200 high and scaled with it, but never below 0.6. At fh = 60
  // a width of 1.4 would shrink to 0.42, so 0.6 is used.
  auto width = [s](double k) { return std::max(k * s, 0.6); };
  const uint32_t ink = FxRgb(20, 18, 16), red = FxRgb(200, 30, 25);

  FxGradientRect(c, 0, 0, w, h, FxOpaque(FxRgb(62, 60, 58)), FxOpaque(FxRgb(8, 8, 9)));
  if (e.Lamp) {
    FxGradientRect(c, 6, 6, fw, fh, FxOpaque(FxRgb(236, 226, 196)), FxOpaque(FxRgb(206, 186, 140)));
    // The glow is larger than the face and fades to nothing at its rim. With fw = 300 and fh = 200
    // it is 400 x 300, centred sideways on the face and 16 points above its middle.
    radial_ellipse(c, 6 - fw / 6, 6 - fh / 3, fw + fw / 3, fh + fh / 2,
                   FxWithAlpha(240, FxRgb(255, 251, 232)), FxWithAlpha(0, FxRgb(255, 240, 200)));
  } else {
    FxGradientRect(c, 6, 6, fw, fh, FxOpaque(FxRgb(247, 240, 219)), FxOpaque(FxRgb(223, 212, 184)));
  }
  // The sheen is laid on the paper before the scale is drawn, so it does not pale the ink.
  FxGradientRect(c, 6, 6, fw, fx_round(fh * 0.46), FxWithAlpha(51, kWhite), FxWithAlpha(0, kWhite));

  FxSetLineJoin(c, 1);
  scale_arc(c, pivot, r, 0, 1, 80, FxOpaque(ink), width(1.4), true);
  // The red band runs just outside the black arc, at 1.05 r, so the thin line stays visible along
  // the red zone.
  scale_arc(c, pivot, 1.05 * r, kClassicRedZone, 1, 24, FxOpaque(red), width(5.5), true);
  // 41 fine ticks at even steps of 2.5 degrees. They are independent of the labels, whose longer
  // marks follow and may cover them.
  for (int i = 0; i <= 40; ++i) {
    const double a = scale_angle(i / 40.0);
    line(c, FxOpaque(FxRgb(85, 78, 70)), true, at_angle(pivot.x, pivot.y, 0.945 * r, a),
         at_angle(pivot.x, pivot.y, r, a), width(0.9));
  }
  for (const ScaleLabel& l : kClassicLabels) {
    const bool in_red = l.position >= kClassicRedZone;
    const double a = scale_angle(l.position);
    line(c, FxOpaque(in_red ? red : ink), true, at_angle(pivot.x, pivot.y, 0.84 * r, a),
         at_angle(pivot.x, pivot.y, r, a), in_red ? width(5.5) : width(1.4));
  }

  // Set once for the whole loop; centred_label measures and draws with it. The labels sit at 1.13
  // r, outside the red band, and are held 8 points clear of the sides.
  FxFont(c, "Arial", true, false, fh / 10);
  for (const ScaleLabel& l : kClassicLabels) {
    centred_label(c, l.text, at_angle(pivot.x, pivot.y, 1.13 * r, scale_angle(l.position)),
                  l.position >= kClassicRedZone ? red : FxRgb(25, 22, 20), w, 8);
  }
  FxFont(c, "Times New Roman", true, false, fh / 4);
  FxText(c, "VU", FxRgb(35, 32, 30), pivot.x - fx_round(FxTextWidth(c, "VU")) / 2,
         fx_round(fh * 0.55) + 6);
  FxFont(c, "Arial", false, false, fh / 13);
  // The centre line shared by the PEAK caption here and the lamp further down; both are left out
  // when Lamp is set.
  const int32_t peak_x = w - fx_round(fw * 0.13) - 6;
  if (!e.Lamp) {
    FxText(c, "PEAK", FxRgb(40, 36, 34), peak_x - fx_round(FxTextWidth(c, "PEAK")) / 2,
           fx_round(fh * 0.52) + 12);
  }
  if (!e.Channel.empty()) {
    FxText(c, e.Channel, FxRgb(30, 28, 26), fx_round(fw * 0.07) + 6, fx_round(fh * 0.1) + 6);
  }

  const Point tip = at_angle(pivot.x, pivot.y, r, scale_angle(v / 100.0));
  const int32_t o = std::max(1, fx_round(2 * s));
  // The needle's shadow is the same line moved right and down by o, in translucent black. It must
  // come before the needle, or it would darken it.
  line(c, FxWithAlpha(85, 0), true, {pivot.x + o, pivot.y + o}, {tip.x + o, tip.y + o},
       width(2.6));
  line(c, FxOpaque(ink), true, pivot, tip, width(1.8));

  // The metal cover and its screw are drawn after the needle, so they hide the end at the pivot.
  const int32_t a = std::max(8, fx_round(fh * 0.22)), b = std::max(4, fx_round(fh * 0.08));
  FxGradientRect(c, pivot.x - a / 2, pivot.y - b / 3, a, b, FxOpaque(FxRgb(228, 230, 235)),
                 FxOpaque(FxRgb(118, 120, 126)));
  const int32_t q = std::max(2, fx_round(fh * 0.022));
  FxFillEllipse(c, FxOpaque(FxRgb(48, 48, 52)), pivot.x - q, pivot.y - q, 2 * q, 2 * q);

  if (!e.Lamp) {
    // The peak lamp is never lit.
    const int32_t lr = std::max(3, fx_round(fh * 0.045));
    // lx and ly are the corner of the lamp's box, so lr is taken off twice over: once from peak_x
    // and once from the height. At fh = 200 the lamp has radius 9 and is centred on y = 94, above
    // the caption.
    const int32_t lx = peak_x - lr, ly = fx_round(fh * 0.44) + 6 - lr;
    FxFillEllipse(c, FxOpaque(FxRgb(150, 25, 20)), lx, ly, 2 * lr, 2 * lr);
    const int32_t d = fx_round(0.8 * lr) + 1;
    FxFillEllipse(c, FxWithAlpha(144, kWhite), lx + fx_round(0.3 * lr), ly + fx_round(0.2 * lr), d,
                  d);
  }
  FxBevel(c, w, h, true);
}

// Here the radius is held by the width as well as the height, so the scale also fits narrow
// elements. With w = h = 210 both fw and fh are 200, and r is 94 from the width, not 144 from the
// height.
void fluo_face(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  const int32_t fw = w - 10, fh = h - 10;
  const Point pivot = {w / 2, h - 5 - fx_round(fh * 0.1)};
  const int32_t r = std::min(fx_round(fh * 0.72), fx_round(fw * 0.47));
  const double s = fh / 200.0;
  const uint32_t green = FxRgb(70, 235, 120), red = FxRgb(255, 70, 55);

  FxGradientRect(c, 0, 0, w, h, FxOpaque(FxRgb(70, 72, 76)), FxOpaque(FxRgb(12, 12, 14)));
  FxGradientRect(c, 5, 5, fw, fh, FxOpaque(FxRgb(16, 20, 22)), FxOpaque(FxRgb(4, 5, 6)));
  FxSetLineJoin(c, 1);

  const double glow_width = std::max(3.0, 10 * s), arc_width = std::max(1.5, 4 * s);
  // Each colour gets a wide translucent arc first and a thin opaque one over it, which looks like
  // a glow. The ends are flat because green and red meet at kFluoRedZone, where rounded ends would
  // overlap and show as a blot.
  scale_arc(c, pivot, 0.93 * r, 0, kFluoRedZone, 30, FxWithAlpha(64, green), glow_width, false);
  scale_arc(c, pivot, 0.93 * r, kFluoRedZone, 1, 30, FxWithAlpha(64, red), glow_width, false);
  scale_arc(c, pivot, 0.93 * r, 0, kFluoRedZone, 30, FxOpaque(green), arc_width, false);
  scale_arc(c, pivot, 0.93 * r, kFluoRedZone, 1, 30, FxOpaque(red), arc_width, false);
  for (const ScaleLabel& l : kFluoLabels) {
    const double a = scale_angle(l.position);
    line(c, FxOpaque(l.position >= kFluoRedZone ? red : green), false,
         at_angle(pivot.x, pivot.y, 0.96 * r, a), at_angle(pivot.x, pivot.y, 1.04 * r, a),
         std::max(1.0, 2 * s));
  }
  // The inner arc covers exactly the range of the inner numbers, from 40 at 0.3 to 100 at the
  // start of the red zone.
  scale_arc(c, pivot, 0.7 * r, 0.3, kFluoRedZone, 30, FxWithAlpha(176, green),
            std::max(1.0, 1.2 * s), false);

  FxFont(c, "Arial", true, false, std::max(8, fh / 9));
  for (const ScaleLabel& l : kFluoLabels) {
    centred_label(c, l.text, at_angle(pivot.x, pivot.y, 1.14 * r, scale_angle(l.position)),
                  l.position >= kFluoRedZone ? red : green, w, 6);
  }
  FxFont(c, "Arial", false, false, std::max(7, fh / 12));
  // Positions on the same scale as the outer labels. They are drawn without centred_label's side
  // limits, as they lie at 0.6 r, well inside the arc.
  constexpr ScaleLabel kInner[] = {{"40", 0.3}, {"80", 0.55}, {"100", 0.74}};
  for (const ScaleLabel& l : kInner) {
    const Point at = at_angle(pivot.x, pivot.y, 0.6 * r, scale_angle(l.position));
    FxText(c, l.text, FxShade(green, 200), at.x - fx_round(FxTextWidth(c, l.text)) / 2,
           at.y - fx_round(FxFontHeight(c)) / 2);
  }
  if (!e.Channel.empty()) {
    // Still uses the smaller font set for the inner numbers, as does the dB caption below; a font
    // change in between would alter both.
    FxText(c, e.Channel, green, pivot.x - fx_round(FxTextWidth(c, e.Channel)) / 2,
           pivot.y - fx_round(r * 0.38));
  }
  FxText(c, "dB", red, w - 5 - fx_round(fw * 0.14), fx_round(fh * 0.04) + 5);

  const double a = scale_angle(v / 100.0);
  // The needle begins a quarter of the radius away from the pivot, so its root is not drawn at
  // all. A wide translucent line under the thin bright one gives it the same glow as the arcs.
  const Point from = at_angle(pivot.x, pivot.y, 0.25 * r, a);
  const Point to = at_angle(pivot.x, pivot.y, 1.02 * r, a);
  line(c, FxWithAlpha(80, FxRgb(180, 255, 200)), false, from, to, std::max(2.5, 5 * s));
  line(c, FxOpaque(FxRgb(236, 244, 234)), false, from, to, std::max(1.0, 1.8 * s));

  // The dark foot starts a little above the pivot and reaches the lower frame: with h = 210 it
  // runs from 173 to 205.
  const int32_t foot = pivot.y - fx_round(fh * 0.06);
  FxGradientRect(c, 5, foot, fw, h - 5 - foot, FxOpaque(FxRgb(34, 36, 38)),
                 FxOpaque(FxRgb(8, 8, 9)));
  // Unlike on the classic face, the sheen comes after the scale and the needle and lies over them
  // like glass; only the bevel follows.
  FxGradientRect(c, 5, 5, fw, fx_round(fh * 0.45), FxWithAlpha(34, kWhite), FxWithAlpha(0, kWhite));
  FxBevel(c, w, h, false);
}

}  // namespace

void FxDrawVuMeter(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v) {
  // Fluo is tested first, so it wins when Classic is set as well. Each face paints its own
  // background, so none relies on something drawn before it.
  if (e.Fluo) {
    fluo_face(c, e, w, h, v);
  } else if (e.Classic) {
    classic_face(c, e, w, h, v);
  } else {
    default_face(c, e, w, h, v);
  }
}

}  // namespace zrn::fx
