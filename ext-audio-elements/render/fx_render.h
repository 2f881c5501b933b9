// The element drawing entry shared by views and scenes, and the renderers behind it. Every
// renderer draws the element's whole rectangle (0, 0, w, h) with the value clamped to 0..100.
#pragma once

#include <cstdint>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/draw/fx_context.h"

namespace zrn::fx {

using FxRenderer = void (*)(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);

void FxDrawVuMeter(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawSlider(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawBarGraph(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawKnob(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawSevenSeg(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawPower(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawSwitch(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawKey(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawCounter(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawLed(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawCassette(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);
void FxDrawJack(TFxContext* c, const TVu& e, int32_t w, int32_t h, int32_t v);

// The positions of a counter's drums (hundreds, tens, ones) for a reading in tenths: the digit
// shown plus how far the drum has rolled on towards the next one.
void FxCounterDrums(int32_t count_tenths, double positions[3]);

// Renderers compute in 32-bit integers with small factors on w and h; above this side no
// picture can show the element whole anyway, and it is not drawn.
inline constexpr int32_t kFxMaxElementSide = 1 << 20;

// Nothing for elements under 8 x 8 points or above the largest side.
void FxDrawElement(const TVu& e, TFxContext* c, int32_t w, int32_t h);

}  // namespace zrn::fx
