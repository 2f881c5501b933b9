// The drawing context the renderers draw through: a current path and point, a paint (solid,
// gradient, or a surface as pattern), a 16-level state stack and the font state, over a cairo
// context. Points, top-left origin, y down, angles in radians.
//
// Shapes are drawn without antialiasing, so exact geometry gives exact pixels; text keeps
// grey antialiasing. cairo keeps an error for good once a call is invalid and then draws
// nothing more, so values cairo would refuse (non-finite numbers, negative radii, zero scales)
// are checked here and the call is skipped instead.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ext-audio-elements/draw/fx_surface.h"

namespace zrn::fx {

inline constexpr int kFxMaxStops = 8;
inline constexpr int kFxStackDepth = 16;
inline constexpr size_t kFxFamilyLength = 63;

struct TFxGradient {
  bool radial = false;
  double x0 = 0, y0 = 0, r0 = 0;
  double x1 = 0, y1 = 0, r1 = 0;
  int32_t stop_count = 0;
  double offsets[kFxMaxStops] = {};
  double colors[kFxMaxStops][4] = {};  // red, green, blue, alpha: 0..1
};

enum FxPaintKind : int32_t { kPaintSolid = 0, kPaintGradient = 1, kPaintSurface = 2 };

struct FxPaintState {
  int32_t kind = kPaintSolid;
  double rgba[4] = {0, 0, 0, 1};
  TFxGradient gradient;
  const TFxSurface* pattern = nullptr;
  double pattern_x = 0, pattern_y = 0;
};

struct FxFontState {
  std::string family = "Sans";
  double size = 10;
  bool bold = false;
  bool italic = false;
};

struct TFxContext {
  cairo_t* target = nullptr;
  bool owns_target = false;
  TFxSurface* surface = nullptr;
  FxPaintState paint;
  FxFontState font;
  std::array<FxPaintState, kFxStackDepth> saved_paint;
  std::array<FxFontState, kFxStackDepth> saved_font;
  int32_t depth = 0;
  bool sub_path = false;
  double x = 0, y = 0;  // current point
};

struct FxFontExtentsResult {
  double ascent = 0, descent = 0, height = 0;
};

struct FxTextExtentsResult {
  double width = 0, x_advance = 0, y_bearing = 0, height = 0;
};

// Contexts.
TFxContext* FxContextCreate(cairo_t* target, TFxSurface* surface);
TFxContext* FxContextForSurface(TFxSurface* surface);
void FxContextFree(TFxContext* c);
void FxSave(TFxContext* c);
void FxRestore(TFxContext* c);
void FxTranslate(TFxContext* c, double dx, double dy);
void FxScale(TFxContext* c, double sx, double sy);
// True while cairo accepts the context's calls (for tests).
bool FxContextHealthy(const TFxContext* c);

// Path.
void FxNewSubPath(TFxContext* c);
void FxMoveTo(TFxContext* c, double x, double y);
void FxLineTo(TFxContext* c, double x, double y);
void FxClosePath(TFxContext* c);
void FxRect(TFxContext* c, double x, double y, double w, double h);
void FxArc(TFxContext* c, double cx, double cy, double r, double a1, double a2);
void FxSetLineWidth(TFxContext* c, double w);
void FxSetLineCap(TFxContext* c, int32_t cap);    // 0 butt, 1 round
void FxSetLineJoin(TFxContext* c, int32_t join);  // 1 round, else miter

// Paint.
void FxSetSourceRgba(TFxContext* c, double r, double g, double b, double a);
void FxSetSourceRgb(TFxContext* c, double r, double g, double b);
TFxGradient* FxLinearGradient(double x0, double y0, double x1, double y1);
TFxGradient* FxRadialGradient(double x0, double y0, double r0, double x1, double y1, double r1);
void FxAddStop(TFxGradient* g, double offset, double r, double gr, double b, double a);
void FxFreeGradient(TFxGradient* g);
void FxSetSourceGradient(TFxContext* c, const TFxGradient* g);
void FxSetSourceSurface(TFxContext* c, const TFxSurface* s, double x, double y);

// Drawing.
void FxFill(TFxContext* c);
void FxStroke(TFxContext* c);
void FxClip(TFxContext* c);
void FxPaint(TFxContext* c);

// Text.
void FxSelectFont(TFxContext* c, std::string_view family, bool italic, bool bold);
void FxSetFontSize(TFxContext* c, double size);
FxFontExtentsResult FxFontExtents(TFxContext* c);
FxTextExtentsResult FxTextExtents(TFxContext* c, std::string_view text);
void FxShowText(TFxContext* c, std::string_view text);

// The family a requested one is drawn with (a fixed map onto the installed font families).
std::string FxMapFontName(std::string_view family);
// The text as valid UTF-8: unchanged when it already is, else read as Mac Roman.
std::string FxDisplayText(std::string_view text);

}  // namespace zrn::fx
