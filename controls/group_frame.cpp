#include "controls/group_frame.h"

#include "controls/colour_helpers.h"
#include "platform/ui/accelerator.h"

namespace zrn {
namespace {

// The frame's line and its caption are mixed this far from the fill toward the ink.
constexpr int kFramePercent = 24;
constexpr int kCaptionPercent = 82;
constexpr int kCornerDiameter = 12;
// The caption's gap in the top edge starts here; the caption is written 4 pixels further in.
constexpr int kGapLeft = 8;
constexpr int kCaptionLeft = 12;

// Font colours that leave the caption colour to the frame (-1 among them: a style without a text
// colour).
bool is_automatic_text(TColor c) { return is_automatic_colour(c) || c == clWindowText || c == clBtnText; }

}  // namespace

TZRNCustomGroup::TZRNCustomGroup(TComponent* owner) : TCustomControl(owner) {
  ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
}

TZRNLine::TZRNLine(TComponent* owner) : TZRNCustomGroup(owner) {
  ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents;
}

TColor TZRNCustomGroup::fill_colour() const {
  const TColor c = Color();
  return c == clBtnFace || is_automatic_colour(c) ? ZRNPARENTRGB(this) : ColorToRGB(c);
}

void TZRNCustomGroup::Paint(TCanvas& canvas) {
  canvas.Font = Font();
  const TColor fill = fill_colour();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = fill;
  canvas.FillRect(ClientRect());
  if (etched()) paint_etched(canvas, fill);
  else paint_rounded(canvas, fill);
}

void TZRNCustomGroup::paint_rounded(TCanvas& canvas, TColor fill) {
  const TColor ink = is_dark_surface(fill) ? clWhite : clBlack;
  const int h = canvas.TextHeight("0");
  TRect r = ClientRect();
  const std::string caption = caption_without_prefix(Caption());
  if (!caption.empty()) {
    r.Top = h / 2;
    canvas.ExcludeClipRect(Rect(kGapLeft, 0, canvas.TextWidth(caption) + 16, h));
  }
  canvas.Pen.Style = TPenStyle::psSolid;
  canvas.Pen.Width = 1;
  canvas.Pen.Color = ZRNMIX(fill, ink, kFramePercent);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.RoundRect(r, kCornerDiameter, kCornerDiameter);
  if (caption.empty()) return;
  canvas.ClearClip();
  canvas.Font.Color = is_automatic_text(Font().Color) ? ZRNMIX(fill, ink, kCaptionPercent) : Font().Color;
  canvas.TextOut(kCaptionLeft, 0, caption);
}

// Highlight below and right, shadow above and left: an engraved line.
void TZRNCustomGroup::paint_etched(TCanvas& canvas, TColor fill) {
  const int h = canvas.TextHeight("0");
  TRect r = ClientRect();
  const std::string caption = caption_without_prefix(Caption());
  if (!caption.empty()) r.Top = h / 2 - 1;
  ++r.Left;
  ++r.Top;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = clBtnHighlight;
  canvas.FrameRect(r);
  r = Rect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
  canvas.Brush.Color = clBtnShadow;
  canvas.FrameRect(r);
  if (caption.empty()) return;
  // The caption sits on the line's own colour (the fill when it has none), covering the line.
  canvas.Brush.Color = fill;
  canvas.Font.Color = is_automatic_text(Font().Color) ? (is_dark_surface(fill) ? clWhite : clBlack) : Font().Color;
  canvas.TextOut(kGapLeft, 0, caption);
}

bool TZRNCustomGroup::DialogChar(char32_t ch, TShiftState shift) {
  if (IsAccel(ch, Caption()) && Enabled() && IsVisible()) {
    if (ControlCount() > 0 && Control(0)->is_windowed()) {
      auto* first = static_cast<TWinControl*>(Control(0));
      if (first->CanFocus()) first->SetFocus();
    }
    return true;
  }
  return TCustomControl::DialogChar(ch, shift);
}

void TZRNCustomGroup::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}

}  // namespace zrn
