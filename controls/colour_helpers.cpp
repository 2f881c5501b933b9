#include "controls/colour_helpers.h"

#include <algorithm>

#include "platform/ui/control.h"

namespace zrn {
namespace {

// Colours that leave the choice to the surface behind (-1, no colour at all, among them).
bool inherits_surface(TColor c) { return is_automatic_colour(c) || c == clBtnFace || c == clForm; }

int mix_channel(int a, int b, int percent) {
  // 64 bits: the percentage is any integer a caller passes; a channel is clamped so that an
  // out-of-range percentage cannot spill into its neighbours.
  const int64_t moved = a + (static_cast<int64_t>(b - a) * percent) / 100;
  return static_cast<int>(std::clamp<int64_t>(moved, 0, 255));
}

}  // namespace

TColor ZRNACCENT() { return rgb_colour(0, 122, 255); }

TColor ZRNPARENTRGB(const TControl* control) {
  const TControl* current = control ? control->Parent() : nullptr;
  while (current) {
    // A control that takes its parent's colour shows the parent's surface.
    if (!(current->ParentColor && current->Parent()) && !inherits_surface(current->Color()))
      return ColorToRGB(current->Color());
    if (current->is_form()) break;
    current = current->Parent();
  }
  return ColorToRGB(clForm);
}

TColor ZRNMIX(TColor a, TColor b, int percent) {
  const TColor x = ColorToRGB(a), y = ColorToRGB(b);
  return rgb_colour(mix_channel(red_of(x), red_of(y), percent), mix_channel(green_of(x), green_of(y), percent),
                    mix_channel(blue_of(x), blue_of(y), percent));
}

int ZRNLUM(TColor colour) {
  const TColor c = ColorToRGB(colour);
  return (299 * red_of(c) + 587 * green_of(c) + 114 * blue_of(c)) / 1000;
}

void ZRNROUNDFILL(TCanvas& canvas, const TRect& rect, int radius, TColor colour) {
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = colour;
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Pen.Width = 1;
  canvas.Pen.Color = colour;
  if (radius < 1) canvas.FillRect(rect);
  else canvas.RoundRect(rect, 2 * radius, 2 * radius);
}

}  // namespace zrn
