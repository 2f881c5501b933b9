/*
 * Paints a brushed metal plate row by row from hashed row numbers and keeps the result as a
 * surface on the plate element. An element lying on a plate gets its background from that surface:
 * FxPlateUnderlay finds the parent's plate, FxPlateTexture returns the cached picture or paints it
 * first, and FxFillWithTexture places it so that the brushing runs on unbroken behind the element.
 * The cache fields on the plate are the only state, and they are written only after a surface has
 * been created and painted.
 */
#include "ext-audio-elements/render/fx_plate.h"

#include <algorithm>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"

namespace zrn::fx {

// Each step can be reversed, so different inputs never collide, and 0 maps to 0. The picture
// depends on these exact constants and shifts; changing one changes every plate.
uint32_t FxPlateHash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

uint32_t FxPlateBase(const TVu* plate) {
  if (plate != nullptr && plate->Skin == "GOLD") return FxRgb(255, 233, 194);
  if (plate != nullptr && plate->Skin == "BLACK") return FxRgb(70, 72, 78);
  return FxRgb(243, 246, 251);
}

namespace {

// Hash arguments wrap to 32 bits (run numbers start at -1).
uint32_t h(int64_t x) { return FxPlateHash(static_cast<uint32_t>(x)); }

}  // namespace

void FxDrawPlate(TFxContext* c, const TVu& plate, int32_t w, int32_t height) {
  const uint32_t base = FxPlateBase(&plate);
  for (int32_t i = 0; i < height; ++i) {
    const int64_t e = i;
    // A row is split into runs of 36 to 125 points and shifted by less than one run, so the joints
    // of neighbouring rows do not line up. The added constants give each property of the row its
    // own hash input.
    const int32_t run = static_cast<int32_t>(h(e + 90000) % 90 + 36);
    const int32_t offset = static_cast<int32_t>(h(e + 130000) % static_cast<uint32_t>(run));
    const int32_t row_shade = static_cast<int32_t>(h(e + 50000) % 11) +
                              (h(e + 170000) % 19 == 0 ? 9 : 0) + 185;
    int64_t n = offset > 0 ? -1 : 0;
    // A shifted row begins with a cut run, numbered -1: run = 50 and offset = 20 start at -30,
    // paint 0 to 20, then go on with 20 to 70.
    for (int32_t start = offset > 0 ? offset - run : 0; start < w; start += run, ++n) {
      const int32_t from = std::max(start, 0), to = std::min(start + run, w);
      const int32_t s = std::clamp(row_shade + static_cast<int32_t>(h(n + 7919 * e + 70000) % 9), 0, 255);
      FxFillRect(c, FxOpaque(FxShade(base, s)), from, i, to - from, 1);
    }
  }
  // The edges cover the finished rows, and later ones win at the corners: the right column is
  // drawn last and takes both right-hand corners.
  FxFillRect(c, FxOpaque(FxShade(base, 250)), 0, 0, w, 1);
  FxFillRect(c, FxOpaque(FxShade(base, 226)), 0, 1, w, 1);
  FxFillRect(c, FxOpaque(FxShade(base, 240)), 0, 0, 1, height);
  FxFillRect(c, FxOpaque(FxShade(base, 96)), 0, height - 1, w, 1);
  FxFillRect(c, FxOpaque(FxShade(base, 140)), 0, height - 2, w, 1);
  FxFillRect(c, FxOpaque(FxShade(base, 110)), w - 1, 0, 1, height);
}

const TFxSurface* FxPlateTexture(TVu& plate) {
  if (plate.Width <= 0 || plate.Height <= 0) return nullptr;
  if (plate.PlateCache && (plate.CacheWidth != plate.Width || plate.CacheHeight != plate.Height)) {
    plate.PlateCache.reset();
  }
  if (!plate.PlateCache) {
    TFxSurface* surface = FxSurfaceCreate(true, plate.Width, plate.Height);
    if (surface == nullptr) return nullptr;
    TFxContext* c = FxContextForSurface(surface);
    FxDrawPlate(c, plate, plate.Width, plate.Height);
    FxContextFree(c);
    // The cache takes over the surface once the drawing context is freed. If creation failed
    // above, the cache stays empty and the next call tries again.
    plate.PlateCache.reset(surface);
    plate.CacheWidth = plate.Width;
    plate.CacheHeight = plate.Height;
  }
  return plate.PlateCache.get();
}

void FxFillWithTexture(TFxContext* c, const TFxSurface* texture, double x, double y, double w,
                       double h, double tx, double ty) {
  if (texture == nullptr || w <= 0 || h <= 0) return;
  FxRect(c, x, y, w, h);
  FxSetSourceSurface(c, texture, tx, ty);
  FxFill(c);
}

bool FxPlateUnderlay(TFxContext* c, const TVu& e, int32_t w, int32_t h) {
  if (e.Kind == kPlate || e.HasBack) return false;
  TVu* plate = FxPlateFor(e.Parent);
  if (plate == nullptr) return false;
  const TFxSurface* texture = FxPlateTexture(*plate);
  if (texture == nullptr) return false;
  // The base colour goes in first, so the whole rectangle is painted even where the element
  // reaches beyond the plate.
  FxFillRect(c, FxOpaque(FxPlateBase(plate)), 0, 0, w, h);
  // The plate's corner in the element's own coordinates: a plate at Left 10 under an element at
  // Left 60 gives -50.
  FxFillWithTexture(c, texture, 0, 0, w, h, static_cast<double>(plate->Left) - e.Left,
                    static_cast<double>(plate->Top) - e.Top);
  return true;
}

void FxDrawPlateElement(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t) {
  // The product is taken in 64 bits because two sides that each fit an int32_t can overflow it
  // when multiplied.
  if (static_cast<int64_t>(w) * h > kFxMaxSurfacePixels) return;
  FxDrawPlate(c, e, w, h);
}

}  // namespace zrn::fx
