#include "ext-audio-elements/render/fx_render.h"

#include <algorithm>

namespace zrn::fx {

namespace {

// By type index; types without an entry are not drawn yet.
constexpr FxRenderer kRenderers[kKindCount] = {
    FxDrawVuMeter,  // VUMETER
    nullptr,        // SLIDER
    nullptr,        // BARGRAPH
    nullptr,        // KNOB
    nullptr,        // SEVENSEG
    nullptr,        // POWER
    nullptr,        // SWITCH
    nullptr,        // KEY
    nullptr,        // COUNTER
    nullptr,        // CASSETTE
    FxDrawLed,      // LED
    nullptr,        // JACK
    nullptr,        // PLATE
};

}  // namespace

void FxDrawElement(const TVu& e, TFxContext* c, int32_t w, int32_t h) {
  if (w < 8 || h < 8 || w > kFxMaxElementSide || h > kFxMaxElementSide) return;
  if (e.Kind < 0 || e.Kind >= kKindCount) return;
  if (FxRenderer render = kRenderers[e.Kind]) render(c, e, w, h, std::clamp(e.Value, 0, 100));
}

}  // namespace zrn::fx
