#include "ext-audio-elements/render/fx_render.h"

#include <algorithm>

namespace zrn::fx {

namespace {

// By type index; types without an entry are not drawn yet.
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
    nullptr,         // CASSETTE
    FxDrawLed,       // LED
    FxDrawJack,      // JACK
    nullptr,         // PLATE
};

}  // namespace

void FxDrawElement(const TVu& e, TFxContext* c, int32_t w, int32_t h) {
  if (w < 8 || h < 8 || w > kFxMaxElementSide || h > kFxMaxElementSide) return;
  if (e.Kind < 0 || e.Kind >= kKindCount) return;
  if (FxRenderer render = kRenderers[e.Kind]) render(c, e, w, h, std::clamp(e.Value, 0, 100));
}

}  // namespace zrn::fx
