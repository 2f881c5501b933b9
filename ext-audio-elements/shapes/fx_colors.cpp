/*
 * Splits colours into 0..1 components for sources and gradient stops, and finds skin and LED
 * colours by word in constant tables. Lookups are exact and case-sensitive, so "gold" misses
 * "GOLD"; an unknown or empty word gives the default skin or the caller's fallback. Table colours
 * are packed, so they need FxOpaque or FxWithAlpha before FxSetColor can take them.
 */
#include "ext-audio-elements/shapes/fx_colors.h"

namespace zrn::fx {

namespace {

struct SkinRow {
  const char* word;
  FxSkinColors colors;
};

// lo and hi are factors for FxShade: base 255 shaded by 120 gives 120, by 226 gives 226.
constexpr FxSkinColors kDefaultSkin = {FxRgb(255, 255, 255), 120, 226, FxRgb(252, 252, 253),
                                       FxRgb(118, 120, 124), FxRgb(35, 230, 215)};
constexpr FxSkinColors kBlack = {FxRgb(232, 236, 244), 14, 92, FxRgb(118, 121, 128),
                                 FxRgb(18, 19, 22), FxRgb(35, 230, 215)};
constexpr FxSkinColors kGraphite = {FxRgb(244, 246, 250), 70, 165, FxRgb(220, 222, 226),
                                    FxRgb(92, 95, 100), FxRgb(35, 230, 215)};
constexpr FxSkinColors kGold = {FxRgb(255, 208, 130), 95, 238, FxRgb(255, 240, 198),
                                FxRgb(150, 108, 38), FxRgb(255, 120, 40)};
constexpr FxSkinColors kBlue = {FxRgb(150, 195, 255), 80, 232, FxRgb(220, 235, 255),
                                FxRgb(38, 68, 130), FxRgb(35, 230, 215)};
constexpr FxSkinColors kEmboss = {FxRgb(240, 240, 240), 210, 255, FxRgb(255, 255, 255),
                                  FxRgb(160, 160, 160), FxRgb(160, 160, 160)};

// SYSTEM shares the EMBOSS values. FxIsLightSkin doesn't read this table, so another light skin
// word has to be added there too.
constexpr SkinRow kSkins[] = {
    {"BLACK", kBlack}, {"GRAPHITE", kGraphite}, {"GRAY", kGraphite}, {"GREY", kGraphite},
    {"GOLD", kGold},   {"BLUE", kBlue},         {"EMBOSS", kEmboss}, {"SYSTEM", kEmboss},
};

struct LedRow {
  const char* word;
  uint32_t color;
};

// GOLD names amber here, unlike its metal skin.
constexpr LedRow kLedColors[] = {
    {"GREEN", FxRgb(45, 210, 90)},   {"AMBER", FxRgb(255, 168, 30)}, {"GOLD", FxRgb(255, 168, 30)},
    {"ORANGE", FxRgb(255, 168, 30)}, {"CYAN", FxRgb(35, 210, 225)},  {"BLUE", FxRgb(60, 150, 235)},
    {"RED", FxRgb(235, 55, 42)},     {"WHITE", FxRgb(235, 240, 245)},
};

}  // namespace

// Takes a paint colour: 0x80FF0000 gives red 1 and alpha 128/255. A packed colour from FxRgb has a
// zero top byte and would draw fully transparent, so it goes through FxSetRgb.
void FxSetColor(TFxContext* c, uint32_t paint) {
  FxSetSourceRgba(c, ((paint >> 16) & 255) / 255.0, ((paint >> 8) & 255) / 255.0,
                  (paint & 255) / 255.0, (paint >> 24) / 255.0);
}

void FxSetRgb(TFxContext* c, uint32_t packed) { FxSetColor(c, FxOpaque(packed)); }

// The offset comes last here but second in FxAddStop.
void FxAddStopArgb(TFxGradient* g, uint32_t paint, double offset) {
  FxAddStop(g, offset, ((paint >> 16) & 255) / 255.0, ((paint >> 8) & 255) / 255.0,
            (paint & 255) / 255.0, (paint >> 24) / 255.0);
}

FxSkinColors FxSkin(std::string_view skin) {
  for (const SkinRow& row : kSkins) {
    if (skin == row.word) return row.colors;
  }
  return kDefaultSkin;
}

bool FxIsLightSkin(std::string_view skin) { return skin == "EMBOSS" || skin == "SYSTEM"; }

uint32_t FxSkinBack(const TVu& e, uint32_t fallback) {
  return FxIsLightSkin(e.Skin) ? FxRgb(240, 240, 240) : fallback;
}

bool FxIsLedColor(std::string_view word) {
  for (const LedRow& row : kLedColors) {
    if (word == row.word) return true;
  }
  return false;
}

// A returned fallback looks like any other colour; FxIsLedColor tells whether the word is listed.
uint32_t FxLedColor(std::string_view word, uint32_t fallback) {
  for (const LedRow& row : kLedColors) {
    if (word == row.word) return row.color;
  }
  return fallback;
}

}  // namespace zrn::fx
