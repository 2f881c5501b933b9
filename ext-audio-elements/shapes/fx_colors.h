// Colours of the renderers: packed colours (red lowest, the scripts' form) and paint colours
// (alpha in the top byte, then red, green, blue), shading, skins and LED colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/draw/fx_context.h"

namespace zrn::fx {

constexpr uint32_t FxRgb(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
}
constexpr uint32_t FxRed(uint32_t packed) { return packed & 255; }
constexpr uint32_t FxGreen(uint32_t packed) { return (packed >> 8) & 255; }
constexpr uint32_t FxBlue(uint32_t packed) { return (packed >> 16) & 255; }
constexpr uint32_t FxWithAlpha(uint32_t alpha, uint32_t packed) {
  return ((alpha & 255) << 24) | (FxRed(packed) << 16) | (FxGreen(packed) << 8) | FxBlue(packed);
}
constexpr uint32_t FxOpaque(uint32_t packed) { return FxWithAlpha(255, packed); }
// Each byte times k / 255 (k in 0..255).
constexpr uint32_t FxShade(uint32_t packed, int32_t k) {
  return FxRgb(FxRed(packed) * k / 255, FxGreen(packed) * k / 255, FxBlue(packed) * k / 255);
}
// The unlit look of a lamp colour.
constexpr uint32_t FxDim(uint32_t packed) {
  return FxRgb(FxRed(packed) / 5 + 8, FxGreen(packed) / 5 + 8, FxBlue(packed) / 5 + 8);
}

void FxSetColor(TFxContext* c, uint32_t paint);
void FxSetRgb(TFxContext* c, uint32_t packed);
void FxAddStopArgb(TFxGradient* g, uint32_t paint, double offset);

// The six values of a metal skin.
struct FxSkinColors {
  uint32_t base;
  int32_t lo, hi;
  uint32_t highlight, shadow, accent;
};

FxSkinColors FxSkin(std::string_view skin);
// (240, 240, 240) for the EMBOSS and SYSTEM skins, else `fallback`.
uint32_t FxSkinBack(const TVu& e, uint32_t fallback);
bool FxIsLightSkin(std::string_view skin);
bool FxIsLedColor(std::string_view word);
uint32_t FxLedColor(std::string_view word, uint32_t fallback);

}  // namespace zrn::fx
