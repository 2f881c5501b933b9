// PLATE: a brushed metal plate whose texture comes from a fixed hash (the same on every run for
// the same size and base colour), cached per plate and remade after a size change.
#pragma once

#include <cstdint>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/draw/fx_context.h"

namespace zrn::fx {

// The plate's base colour (packed); the light default for no plate.
uint32_t FxPlateBase(const TVu* plate);
// The plate's cached texture at the current backing scale; none for an empty size or when the
// surface cannot be made.
const TFxSurface* FxPlateTexture(TVu& plate);
// Draws the brushed rows and the edges of a w x h plate.
void FxDrawPlate(TFxContext* c, const TVu& plate, int32_t w, int32_t h);
// Under an element that is no plate and has no BACK=: the part of its parent's first plate that
// it covers. False when there is no such plate or its texture cannot be made.
bool FxPlateUnderlay(TFxContext* c, const TVu& e, int32_t w, int32_t h);
// Fills (x, y, w, h) with the texture, its top left placed at (tx, ty).
void FxFillWithTexture(TFxContext* c, const TFxSurface* texture, double x, double y, double w,
                       double h, double tx, double ty);
// The PLATE renderer: the brushed rows, when the plate's size is within the surface caps (the
// views and scenes paint the cached texture instead).
void FxDrawPlateElement(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
// The 32-bit integer hash the rows are drawn from.
uint32_t FxPlateHash(uint32_t x);

}  // namespace zrn::fx
