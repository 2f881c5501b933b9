/*
 * Draws a percentage as a tilted pie with a rim below its top face. Paint draws straight to the
 * canvas, while UPDATEDRAWBUFFER keeps a simpler picture in m_draw_buffer, from which
 * outline_region takes the shape. A change of position or colour therefore has to refresh the
 * buffer and invalidate the control. Both drawings turn the position into an angle the same way:
 * 25 is the top, 50 the right end and 100 the left end again.
 */
#include "controls/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "controls/gauge_shade.h"

namespace zrn {
namespace {

constexpr int kRim = 11;
constexpr int kSteps = 48;

// A point of the pie's ellipse: angle 0 at the left end, pi/2 at the top, pi at the right end;
// angles beyond pi run along the lower, front half. `drop` lowers it.
struct Ellipse {
  int32_t cx, cy, rx, ry;
  void point(double a, int32_t drop, std::vector<int32_t>& xy) const {
    // Both terms are subtracted: cosine 1 must give the left end, and y grows downwards on the
    // canvas.
    xy.push_back(cx - static_cast<int32_t>(round_even(std::cos(a) * rx)));
    xy.push_back(drop + cy - static_cast<int32_t>(round_even(std::sin(a) * ry)));
  }
};

// The rim between angles pi and `to`: the upper edge forward, the lower edge back.
std::vector<int32_t> rim_polygon(const Ellipse& e, double to) {
  std::vector<int32_t> xy;
  const double pi = std::numbers::pi;
  for (int i = 0; i <= kSteps; ++i) e.point(pi + (to - pi) * i / kSteps, 0, xy);
  // Running back along the lower edge makes the points one closed outline that does not cross
  // itself.
  for (int i = kSteps; i >= 0; --i) e.point(pi + (to - pi) * i / kSteps, kRim, xy);
  return xy;
}

}  // namespace

TSimplePie::TSimplePie(TComponent* owner)
    : TGraphicControl(owner), m_base_shade(gauge_shade(0xFF00FF)), m_used_shade(gauge_shade(0xFF0000)) {
  SetBounds(Left(), Top(), 128, 64);
}

void TSimplePie::SETPOSITION(int32_t n) {
  // The clamp keeps the angle within one full turn.
  m_position = std::clamp(n, 0, 100);
  UPDATEDRAWBUFFER();
  Invalidate();
}

void TSimplePie::SETBASECOLOR(TColor c) {
  m_base = c;
  m_base_shade = gauge_shade(c);
  UPDATEDRAWBUFFER();
  Invalidate();
}

void TSimplePie::SETUSEDCOLOR(TColor c) {
  m_used = c;
  m_used_shade = gauge_shade(c);
  UPDATEDRAWBUFFER();
  Invalidate();
}

void TSimplePie::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  // The inherited call comes first because the buffer takes its size from Width and Height; a
  // fresh bitmap then replaces the old drawing.
  m_draw_buffer = TBitmap();
  m_draw_buffer.SetSize(Width(), Height());
  UPDATEDRAWBUFFER();
}

void TSimplePie::UPDATEDRAWBUFFER() {
  if (m_draw_buffer.Empty()) return;
  const int32_t w = Width(), h = Height();
  m_draw_buffer.paint([&](TCanvas& c) {
    c.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
    c.FillRect(Rect(0, 0, w + 1, h + 2));
    if (w < 3 || h < kRim + 3) return;
    c.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    // The middles of the top face and of the lower ellipse lie kRim apart: a height of 64 gives 27
    // and 38.
    const int32_t upper_mid = (1 + (h - kRim)) / 2, lower_mid = (kRim + 1 + h) / 2;
    // The body: the lower half-ellipse, the band between the two middles, then the top face.
    c.Brush.Color = m_base_shade;
    c.Ellipse(Rect(1, kRim + 1, w, h));
    c.FillRect(Rect(1, upper_mid, w, lower_mid));
    c.MoveTo(1, upper_mid);
    c.LineTo(1, lower_mid);
    c.MoveTo(w - 1, upper_mid);
    c.LineTo(w - 1, lower_mid);
    c.Brush.Color = m_base;
    c.Ellipse(Rect(1, 1, w, h - kRim));
    const Ellipse e{(w - 1) / 2, (h - kRim) / 2, (w - 2) / 2, (h - kRim - 2) / 2};
    std::vector<int32_t> tip;
    // Only the end point of the arc is needed, as the buffer shows the position as a single radius
    // without the used colour.
    e.point(2 * std::numbers::pi / 100 * m_position, 0, tip);
    c.MoveTo(e.cx, e.cy);
    c.LineTo(tip[0], tip[1]);
  });
}

QRegion TSimplePie::outline_region() const {
  const QImage& img = m_draw_buffer.image();
  if (img.isNull()) return {};
  return key_colour_region(img, -1);
}

void TSimplePie::Paint(TCanvas& canvas) {
  const int32_t h = Height() - 12, w = Width() - 1;
  if (h < 4 || w < 4) return;
  const Ellipse e{w / 2 + 1, h / 2 + 1, w / 2, h / 2};
  const double a = 2 * std::numbers::pi / 100 * m_position, pi = std::numbers::pi;
  canvas.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
  canvas.Brush = TBrush{m_base_shade, TBrushStyle::bsSolid};
  std::vector<int32_t> rim = rim_polygon(e, 2 * pi);
  canvas.Polygon(rim.data(), static_cast<int>(rim.size() / 2));
  // Up to 50 the used part lies along the back, where no rim is visible. At 75 the angle is 3/2
  // pi, so the used rim runs from the right end to the bottom middle.
  if (a > pi) {
    rim = rim_polygon(e, a);
    canvas.Brush.Color = m_used_shade;
    canvas.Polygon(rim.data(), static_cast<int>(rim.size() / 2));
  }
  // The top face follows the rim because it has to cover the rim's upper edge.
  canvas.Brush.Color = m_base;
  canvas.Ellipse(Rect(1, 1, w + 1, h + 1));
  // At 0 the sector would shrink to a line from the centre to the left end, which the pen would
  // still draw.
  if (m_position > 0) {
    std::vector<int32_t> sector{e.cx, e.cy};
    for (int i = 0; i <= kSteps; ++i) e.point(a * i / kSteps, 0, sector);
    canvas.Brush.Color = m_used;
    canvas.Polygon(sector.data(), static_cast<int>(sector.size() / 2));
  }
}

}  // namespace zrn
