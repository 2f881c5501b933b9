// The shapes, text helpers and common background the renderers are written in. Coordinates are
// points in the element's own rectangle; colours are paint colours (alpha on top) unless a name
// says packed. fx_round rounds halves to the even integer; integer division truncates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/draw/fx_context.h"

namespace zrn::fx {

int32_t fx_round(double v);

void FxEllipsePath(TFxContext* c, double x, double y, double w, double h);
void FxRoundRectPath(TFxContext* c, double x, double y, double w, double h, double r);
void FxFillVertical(TFxContext* c, uint32_t top, uint32_t bottom, double y, double h);
void FxGradientRect(TFxContext* c, double x, double y, double w, double h, uint32_t top,
                    uint32_t bottom);
void FxGradientRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
                         uint32_t top, uint32_t bottom);
void FxFillRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
                     uint32_t color);
void FxFillRect(TFxContext* c, uint32_t color, double x, double y, double w, double h);
void FxFillEllipse(TFxContext* c, uint32_t color, double x, double y, double w, double h);
void FxGradientEllipse(TFxContext* c, double x, double y, double w, double h, uint32_t top,
                       uint32_t bottom);
void FxShadowRoundRect(TFxContext* c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r);
void FxShadowCircle(TFxContext* c, int32_t cx, int32_t cy, int32_t r);
void FxLine(TFxContext* c, uint32_t color, bool round_cap, double x1, double y1, double x2,
            double y2, double width);
void FxTriangle(TFxContext* c, uint32_t color, double x1, double y1, double x2, double y2,
                double x3, double y3);
// One-point frame lines: raised (light top left) or sunken.
void FxBevel(TFxContext* c, int32_t w, int32_t h, bool raised);
// Brushed metal disc: base colour shaded between lo and hi.
void FxDialFace(TFxContext* c, int32_t cx, int32_t cy, int32_t r, uint32_t base, int32_t lo,
                int32_t hi);

void FxFont(TFxContext* c, std::string_view family, bool bold, bool italic, double size);
double FxTextWidth(TFxContext* c, std::string_view text);
double FxFontHeight(TFxContext* c);
// (x, y) is the top left of the text; the colour is packed and drawn opaque.
void FxText(TFxContext* c, std::string_view text, uint32_t packed, double x, double y);
// The text, or its longest start (whole UTF-8 characters) plus "..." that fits in max_width.
std::string FxEllipsis(TFxContext* c, std::string_view text, double max_width);

// The background most renderers draw first: the parent's plate showing through, or else the
// back colour (or the renderer's default, a packed colour); then a raised bevel with 3D.
void FxBackground(TFxContext* c, const TVu& e, int32_t w, int32_t h, uint32_t default_packed);

}  // namespace zrn::fx
