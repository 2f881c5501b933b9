#include "ext-audio-elements/render/fx_render.h"

#include <algorithm>

#include "ext-audio-elements/render/fx_plate.h"

namespace zrn::fx {

namespace {

// By type index.
constexpr FxRenderer kRenderers[kKindCount] = {
    FxDrawVuMeter,   // VUMETER
    FxDrawSlider,    // SLIDER
    FxDrawBarGraph,  // BARGRAPH
    FxDrawKnob,      // KNOB
    FxDrawSevenSeg,  // SEVENSEG
    FxDrawPower,     // POWER
    FxDrawSwitch,    // SWITCH
    FxDrawKey,       // KEY
    FxDrawCounter,   // COUNTER
    FxDrawCassette,  // CASSETTE
    FxDrawLed,       // LED
    FxDrawJack,      // JACK
    FxDrawPlateElement,  // PLATE
};

}  // namespace

void FxDrawElement(const TVu& e, TFxContext* c, int32_t w, int32_t h) {
  if (w < 8 || h < 8 || w > kFxMaxElementSide || h > kFxMaxElementSide) return;
  if (e.Kind < 0 || e.Kind >= kKindCount) return;
  if (FxRenderer render = kRenderers[e.Kind]) render(c, e, w, h, std::clamp(e.Value, 0, 100));
}

}  // namespace zrn::fx
