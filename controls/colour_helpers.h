// The colour rules every drawn element shares: colours are derived from the surface an element
// sits on, so a dialog with its own dark or light colour gets matching controls.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/colour.h"

namespace zrn {

class TControl;

// Surfaces darker than this count as dark.
constexpr int kDarkSurfaceBelow = 110;

// The accent colour (red 0, green 122, blue 255).
TColor ZRNACCENT();
// RGB of the surface behind the control: the first explicit colour from its parent up to its
// form (the form's own included), else the form colour.
TColor ZRNPARENTRGB(const TControl* control);
// RGB of a moved `percent` per cent toward b, each channel truncated toward zero.
TColor ZRNMIX(TColor a, TColor b, int percent);
// Brightness 0..255.
int ZRNLUM(TColor colour);
// Fills the rectangle in one colour, with rounded corners when radius >= 1.
void ZRNROUNDFILL(TCanvas& canvas, const TRect& rect, int radius, TColor colour);

inline bool is_dark_surface(TColor colour) { return ZRNLUM(colour) < kDarkSurfaceBelow; }

}  // namespace zrn
