/*
 * Draws the level as rows of short lines on both sides of the centre, in a bitmap as large as the
 * control. Rows are drawn from the top in the shade colour until the lit part begins. Paint
 * redraws the bitmap before copying it, so a new position needs only an invalidate.
 */
#include "controls/level_indicator.h"

#include <algorithm>

#include "controls/gauge_shade.h"

namespace zrn {

TIndicator::TIndicator(TComponent* owner) : TGraphicControl(owner) { SetBounds(Left(), Top(), 32, 128); }

void TIndicator::SETPOSITION(int32_t n) {
  m_position = std::clamp(n, 0, 100);
  Invalidate();
}

void TIndicator::SETFOREGROUND(TColor c) {
  m_foreground_shade = gauge_shade(c);
  m_foreground = c;
  UPDATEDRAWBUFFER();
  Invalidate();
}

void TIndicator::SETBACKGROUND(TColor c) {
  m_background = c;
  UPDATEDRAWBUFFER();
  Invalidate();
}

void TIndicator::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  m_buffer = TBitmap();
  m_buffer.SetSize(Width(), Height());
}

void TIndicator::UPDATEDRAWBUFFER() {
  if (m_buffer.Empty()) return;
  const int32_t w = m_buffer.Width(), h = m_buffer.Height();
  m_buffer.paint([&](TCanvas& c) {
    c.Brush = TBrush{m_background, TBrushStyle::bsSolid};
    c.Pen = TPen{m_background, 1, TPenStyle::psSolid};
    c.Rectangle(Rect(0, 0, w, h));
    const int32_t n = h / 3 - 2, cx = w / 2;
    // The first lit row: at height 128, n is 40, and position 25 gives k = 30, so rows 30 to 40
    // are lit.
    const auto k = static_cast<int32_t>(round_even(n / 100.0 * (100 - m_position)));
    c.Pen.Color = m_foreground_shade;
    for (int32_t i = 0; i <= n; ++i) {
      if (i == k) c.Pen.Color = m_foreground;
      for (int32_t y : {3 * i + 2, 3 * i + 3}) {
        c.MoveTo(cx - 1, y);
        c.LineTo(4, y);
        c.MoveTo(cx + 1, y);
        c.LineTo(w - 5, y);
      }
    }
  });
}

void TIndicator::Paint(TCanvas& canvas) {
  UPDATEDRAWBUFFER();
  if (!m_buffer.Empty()) canvas.Draw(0, 0, m_buffer.image());
}

}  // namespace zrn
