// Offscreen bitmap surfaces over cairo image surfaces: opaque (RGB24) or transparent
// (premultiplied ARGB32), sized in points and backed by ceil(points x backing scale) pixels.
// Sizes are checked in 64 bits against fixed caps before anything is allocated: a surface
// above them is none, as is one cairo refuses.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace zrn::fx {

inline constexpr int64_t kFxMaxSurfaceSide = 16384;        // pixels, either side
inline constexpr int64_t kFxMaxSurfacePixels = 1ll << 25;  // 128 MiB of pixels

struct TFxSurface {
  cairo_surface_t* image = nullptr;
  int32_t width = 1;   // points
  int32_t height = 1;  // points
  double scale = 1;    // pixels per point
  bool opaque = true;
};

// The backing scale in use for a reported one: 1 unless it lies in 1..4.
double FxEffectiveScale(double reported);

// Uses FxBackingScale; widths and heights <= 0 count as 1. None when the size is above the caps
// or cairo cannot make the surface.
TFxSurface* FxSurfaceCreate(bool opaque, int32_t width, int32_t height);
void FxSurfaceFree(TFxSurface* surface);
// Draws the surface with its top-left corner at (x, y), at its size in points.
void FxSurfaceDraw(cairo_t* target, const TFxSurface* surface, double x, double y);
// 0 written; 1 no surface or path, or the PNG could not be encoded or written. The file
// appears whole or not at all (written beside the target, then renamed over it).
int32_t FxSurfaceWritePng(TFxSurface* surface, const char* path);

}  // namespace zrn::fx
