/*
 * Draws a shape in one of two ways. Paint hands a plain shape to paint_plain, which uses the
 * canvas primitives; for a glossy one it gathers a GlowInput, with background_behind supplying the
 * pixels underneath, and render_glow computes the picture pixel by pixel. There each pixel is
 * judged by its signed distance d to the outline, negative inside, and halo, body with gloss, and
 * ring are blended over the background in that order.
 */
#include "controls/shape.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "controls/colour_helpers.h"
#include "platform/ui/screen.h"

namespace zrn {
namespace {

struct Rgb {
  double r, g, b;
};
// Red sits in the low byte: 0x0080FF gives r 255, g 128, b 0.
Rgb rgb_of(TColor c) {
  c = ColorToRGB(c);
  return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}
// a = 0 keeps c and a = 1 gives t. Channels stay fractional through all blends and are rounded
// once, when the pixel is stored.
Rgb lerp(Rgb c, Rgb t, double a) {
  return {c.r + (t.r - c.r) * a, c.g + (t.g - c.g) * a, c.b + (t.b - c.b) * a};
}
Rgb lerp(Rgb c, double t, double a) { return lerp(c, Rgb{t, t, t}, a); }
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Distance to a box of half sizes hx, hy with corner radius r (negative inside).
double rounded_box(double x, double y, double hx, double hy, double r) {
  // With hx 50, hy 30 and r 8 the point (50, 0) gives qx 8 and qy -22, so the result is 8 + 0 - 8
  // = 0: on the edge.
  const double qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
  const float outside = static_cast<float>(std::sqrt(std::pow(std::max(qx, 0.0), 2) + std::pow(std::max(qy, 0.0), 2)));
  const float inside = static_cast<float>(std::min(std::max(qx, qy), 0.0));
  return double(outside) + double(inside) - r;
}

bool is_square_kind(TShapeType s) {
  return s == TShapeType::stSquare || s == TShapeType::stRoundSquare || s == TShapeType::stCircle;
}
bool is_ellipse_kind(TShapeType s) { return s == TShapeType::stEllipse || s == TShapeType::stCircle; }
bool is_round_kind(TShapeType s) { return s == TShapeType::stRoundRect || s == TShapeType::stRoundSquare; }

}  // namespace

QImage render_glow(const GlowInput& in) {
  const int W = in.background.width(), H = in.background.height();
  if (W < 4 || H < 4) return QImage();
  const Rgb fill = rgb_of(in.fill), border = rgb_of(in.border);
  double bw = W, bh = H, ox = 0, oy = 0;
  if (is_square_kind(in.shape)) {
    const double s = std::min(W, H);
    bw = bh = s;
    ox = (W - s) * 0.5;
    oy = (H - s) * 0.5;
  }
  // The margin leaves room for the halo. A 100 x 60 rectangle has m 9.6, rx 40.4 and ry 20.4; a
  // circle of that size is first reduced to the centred 60 x 60 square.
  const double m = std::min(bw, bh) * 0.16;
  const double cx = ox + bw * 0.5, cy = oy + bh * 0.5;
  const double rx = bw * 0.5 - m, ry = bh * 0.5 - m;
  const bool ellipse = is_ellipse_kind(in.shape);
  // 8 pixels at 96 ppi, 16 at 192, but no more than the half sizes.
  const double cr = is_round_kind(in.shape) ? std::min({rx, ry, double(8 * in.ppi) / 96.0}) : 0.0;
  float bwid = static_cast<float>(std::min(bw, bh) * 0.03);
  if (bwid < 1) bwid = 1;
  const double gx1 = cx - rx + 2 * rx * 0.18, gx2 = cx + rx - 2 * rx * 0.18;
  const double gy1 = cy - ry + 2 * ry * 0.08, gy2 = cy - ry + 2 * ry * 0.46;
  const double ghx = (gx2 - gx1) * 0.5, ghy = (gy2 - gy1) * 0.5;
  const double gcx = gx1 + ghx, gcy = gy1 + ghy;
  const double split = ellipse ? 0.55 : 0.5, highlight = ellipse ? 0.62 : 0.45;
  const double dark = ellipse ? 0.32 : 0.28;

  QImage out(W, H, QImage::Format_RGB32);
  for (int i = 0; i < H; ++i) {
    const QRgb* bg = reinterpret_cast<const QRgb*>(in.background.constScanLine(i));
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(i));
    for (int j = 0; j < W; ++j) {
      const double px = static_cast<float>(j + 0.5f), py = static_cast<float>(i + 0.5f);
      const double dx = px - cx, dy = py - cy;
      // The ellipse distance is approximate, the normalised radius less one scaled by the shorter
      // half axis; for a circle it is exact.
      const double d = ellipse ? (std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry)) - 1) * std::min(rx, ry)
                               : rounded_box(dx, dy, rx, ry, cr);
      Rgb c{double(qRed(bg[j])), double(qGreen(bg[j])), double(qBlue(bg[j]))};
      // Constant inside, then a Gaussian fall: 0.78 at the edge, about 0.29 at m / 2 and 0.01 at
      // m, so the halo has all but faded at the image border.
      const double halo = d > 0 ? 0.78 * std::exp(-std::pow(d / (m * 0.5), 2)) : 0.78;
      c = lerp(c, fill, halo);
      // Antialiasing over one pixel: d of -0.5 or less is fully covered, 0 half, 0.5 or more not
      // at all.
      const double cov = clamp01(0.5 - d);
      if (cov > 0) {
        double t = ellipse ? std::sqrt(std::pow(px - (cx - rx * 0.28), 2) + std::pow(py - (cy - ry * 0.4), 2)) /
                                 (std::max(rx, ry) * 1.5)
                           : (py - (cy - ry)) / (2 * ry);
        t = clamp01(t);
        Rgb body = fill;
        // Both ramps are zero at t = split, so the lightened and darkened parts meet in the plain
        // fill colour without a visible step.
        if (t < split) body = lerp(body, 255.0, highlight * (1 - t / split));
        else body = lerp(body, 0.0, (t - split) * dark / (1 - split));
        const double g = ellipse ? (std::sqrt(std::pow((px - gcx) / ghx, 2) + std::pow((py - gcy) / ghy, 2)) - 1) *
                                       std::min(ghx, ghy)
                                 : rounded_box(px - gcx, py - gcy, ghx, ghy, std::min(ghx, ghy));
        body = lerp(body, 255.0, 0.27 * clamp01(0.5 - g));
        c = lerp(c, body, cov);
      }
      if (in.with_ring) {
        // The ring is the band from d = -bwid to 0, so it lies inside the outline.
        const double ring = clamp01(0.5 - (std::abs(d + bwid * 0.5) - bwid * 0.5));
        c = lerp(c, border, ring);
      }
      auto channel = [](double v) { return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255); };
      row[j] = qRgb(channel(c.r), channel(c.g), channel(c.b));
    }
  }
  return out;
}

QImage TZRNShape::background_behind() const {
  QImage image(std::max(Width(), 1), std::max(Height(), 1), QImage::Format_RGB32);
  const TColor pb = ZRNPARENTRGB(this);
  image.fill(qRgb(pb & 0xFF, (pb >> 8) & 0xFF, (pb >> 16) & 0xFF));
  TWinControl* parent = Parent();
  if (!parent) return image;
  QPainter p(&image);
  for (TControl* sibling : parent->children()) {
    // Later siblings lie above this shape and do not belong to its background.
    if (sibling == this) break;
    if (sibling->is_windowed() || !sibling->Visible() || !sibling->widget()) continue;
    const QRect mine(Left(), Top(), Width(), Height());
    const QRect theirs(sibling->Left(), sibling->Top(), sibling->Width(), sibling->Height());
    if (!mine.intersects(theirs)) continue;
    p.save();
    // Without DrawWindowBackground, pixels the sibling leaves unpainted keep what is already in
    // the image.
    sibling->widget()->render(&p, QPoint(sibling->Left() - Left(), sibling->Top() - Top()),
                              QRegion(0, 0, sibling->Width(), sibling->Height()),
                              QWidget::DrawChildren);
    p.restore();
  }
  return image;
}

void TZRNShape::Paint(TCanvas& canvas) {
  if (!glow) return paint_plain(canvas);
  GlowInput in;
  in.shape = Shape;
  in.fill = Brush.Color;
  in.border = Pen.Color;
  in.with_ring = border_given;
  in.ppi = screen_pixels_per_inch();
  in.background = background_behind();
  const QImage body = render_glow(in);
  if (!body.isNull()) canvas.Draw(0, 0, body);
}

// As the toolkit's plain shape: the outline inside the control, the square kinds centred.
void TZRNShape::paint_plain(TCanvas& canvas) {
  canvas.Pen = Pen;
  canvas.Brush = Brush;
  // A pen straddles its path, so the rectangle is inset: width 100 with pen 3 gives x 1 and w 98.
  const int pen = std::max(Pen.Width, 1);
  int x = pen / 2, y = pen / 2;
  int w = Width() - pen + 1, h = Height() - pen + 1;
  if (is_square_kind(Shape)) {
    const int s = std::min(w, h);
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  const TRect r = Rect(x, y, x + w, y + h);
  if (is_ellipse_kind(Shape)) canvas.Ellipse(r);
  else if (is_round_kind(Shape)) canvas.RoundRect(r, std::min(w, h) / 4, std::min(w, h) / 4);
  else canvas.Rectangle(r);
}

}  // namespace zrn
