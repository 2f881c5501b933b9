/*
 * Draws a bar as two rounded fills, the track and over it the filled part. The setters store the
 * values and call Invalidate; Paint then works out colours and geometry afresh from the stored
 * values and the surface behind the bar. filled_rect turns the position into a rectangle, and
 * corner_radius serves both it and Paint, so the two shapes have matching ends.
 */
#include "controls/progress_bar.h"

#include <algorithm>

#include "controls/colour_helpers.h"

namespace zrn {
namespace {

constexpr int kMaxRadius = 5;

}  // namespace

TMacProgress::TMacProgress(TComponent* owner) : TGraphicControl(owner) {
  ControlStyle |= csClickEvents;
  SetBounds(0, 0, 150, 16);
}

void TMacProgress::SETPOSITION(int32_t v) {
  if (v < m_min) v = m_min;
  if (v > m_max) v = m_max;
  if (v == m_position) return;
  m_position = v;
  Invalidate();
}

void TMacProgress::SETMIN(int32_t v) {
  m_min = v;
  if (m_position < v) m_position = v;
  Invalidate();
}

void TMacProgress::SETMAX(int32_t v) {
  m_max = v;
  if (m_position > v) m_position = v;
  Invalidate();
}

void TMacProgress::SETBARCOLOR(TColor c) {
  if (c == m_bar_colour) return;
  m_bar_colour = c;
  Invalidate();
}

void TMacProgress::SETSELECTIONCOLOR(TColor c) {
  if (c == m_selection_colour) return;
  m_selection_colour = c;
  Invalidate();
}

void TMacProgress::SETORIENTATION(TProgressBarOrientation o) {
  if (o == m_orientation) return;
  m_orientation = o;
  Invalidate();
}

int TMacProgress::corner_radius(int32_t width, int32_t height, TProgressBarOrientation orientation) {
  // Half the bar's thickness, capped: a horizontal bar 16 high gives 8 and so 5, one 6 high gives
  // 3.
  const int r = (orientation == TProgressBarOrientation::pbVertical ? width : height) / 2;
  return std::min(r, kMaxRadius);
}

TRect TMacProgress::filled_rect() const {
  const TRect r = ClientRect();
  // Taken in 64 bits, since the difference of two 32-bit limits can overflow 32 bits.
  const int64_t range = int64_t{m_max} - m_min;
  if (range <= 0 || m_position <= m_min) return Rect(0, 0, 0, 0);
  const bool vertical = m_orientation == TProgressBarOrientation::pbVertical;
  const int32_t extent = vertical ? r.height() : r.width();
  const int radius = corner_radius(r.width(), r.height(), m_orientation);
  // A filled part shorter than its own rounded ends would not show as a pill.
  int64_t len = int64_t{extent} * (int64_t{m_position} - m_min) / range;
  // At 150 by 16 with limits 0 and 100, position 50 gives 75 pixels; position 2 gives 3, raised to
  // 10, twice the radius.
  len = std::clamp<int64_t>(len, 2 * radius, extent);
  const auto n = static_cast<int32_t>(len);
  // A vertical bar grows upwards from the bottom edge.
  if (vertical) return Rect(r.Left, r.height() - n, r.Right, r.Bottom);
  return Rect(r.Left, r.Top, n, r.Bottom);
}

void TMacProgress::Paint(TCanvas& canvas) {
  const TColor surface = ZRNPARENTRGB(this);
  TColor track;
  if (!is_automatic_colour(m_bar_colour)) track = ColorToRGB(m_bar_colour);
  else if (is_dark_surface(surface)) track = ZRNMIX(surface, clWhite, 16);
  else track = ZRNMIX(surface, clBlack, 10);
  const TColor fill = is_automatic_colour(m_selection_colour) ? ZRNACCENT() : ColorToRGB(m_selection_colour);

  const TRect r = ClientRect();
  const int radius = corner_radius(r.width(), r.height(), m_orientation);
  ZRNROUNDFILL(canvas, r, radius, track);
  const TRect filled = filled_rect();
  if (filled.width() > 0 && filled.height() > 0) ZRNROUNDFILL(canvas, filled, radius, fill);
}

}  // namespace zrn
