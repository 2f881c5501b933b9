/*
 * Creates, frees and draws bitmaps that are measured in points but stored at the backing scale in
 * force when they were made. The scale is kept with each surface and set as cairo's device scale,
 * so callers draw in points throughout.
 */
#include "ext-audio-elements/draw/fx_surface.h"

#include <cmath>

#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {

double FxEffectiveScale(double reported) {
  // NaN fails both comparisons and so also yields 1.
  return (reported >= 1 && reported <= 4) ? reported : 1.0;
}

TFxSurface* FxSurfaceCreate(bool opaque, int32_t width, int32_t height) {
  const int64_t w = width < 1 ? 1 : width;
  const int64_t h = height < 1 ? 1 : height;
  const double scale = FxEffectiveScale(FxBackingScale);
  // Rounded up so that a fraction of a pixel still has room: 101 points at scale 1.5 need 151.5,
  // hence 152 pixels.
  const int64_t pw = static_cast<int64_t>(std::ceil(static_cast<double>(w) * scale));
  const int64_t ph = static_cast<int64_t>(std::ceil(static_cast<double>(h) * scale));
  // The sides are tested first, so the product stays small. 16384 by 2048 pixels is exactly the
  // cap and passes.
  if (pw > kFxMaxSurfaceSide || ph > kFxMaxSurfaceSide || pw * ph > kFxMaxSurfacePixels) {
    return nullptr;
  }
  cairo_surface_t* image = cairo_image_surface_create(
      opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, static_cast<int>(pw),
      static_cast<int>(ph));
  // cairo reports failure through an error surface, not a null pointer.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  // New image surfaces are zeroed: transparent, or opaque black for RGB24.
  cairo_surface_set_device_scale(image, scale, scale);
  auto* s = new TFxSurface;
  s->image = image;
  s->width = static_cast<int32_t>(w);
  s->height = static_cast<int32_t>(h);
  s->scale = scale;
  s->opaque = opaque;
  return s;
}

void FxSurfaceFree(TFxSurface* surface) {
  if (surface == nullptr) return;
  cairo_surface_destroy(surface->image);
  delete surface;
}

void FxSurfaceDraw(cairo_t* target, const TFxSurface* surface, double x, double y) {
  if (target == nullptr || surface == nullptr) return;
  cairo_save(target);
  cairo_set_source_surface(target, surface->image, x, y);
  cairo_rectangle(target, x, y, surface->width, surface->height);
  cairo_fill(target);
  cairo_restore(target);
}

}  // namespace zrn::fx
