// The glossy shape against a second, plain computation of its formula at chosen pixels, on a
// background that an earlier label shows through; a shape under 4 pixels draws nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/shape.h"
#include "controls/text_label.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

// The formula written out once more, for one pixel of an ellipse or plain/rounded box.
QRgb expected_pixel(int W, int H, bool square, bool ellipse, bool round, QRgb fill, QRgb border,
                    bool ring, QRgb background, int i, int j) {
  auto cl = [](double x) { return x < 0 ? 0.0 : x > 1 ? 1.0 : x; };
  double bw = W, bh = H, ox = 0, oy = 0;
  // A square shape is centred in its box: 100 x 60 gives s = 60, ox = 20, oy = 0.
  if (square) { double s = std::min(W, H); bw = bh = s; ox = (W - s) / 2; oy = (H - s) / 2; }
  // The margin m keeps room for the halo inside the image. For the 100 x 60 circle m = 9.6, so the
  // radii are 30 - 9.6 = 20.4.
  const double m = std::min(bw, bh) * 0.16, cx = ox + bw / 2, cy = oy + bh / 2;
  const double rx = bw / 2 - m, ry = bh / 2 - m;
  const double cr = round ? std::min(std::min(rx, ry), 8.0) : 0;
  double bwid = float(std::min(bw, bh) * 0.03);
  if (bwid < 1) bwid = 1;
  // Signed distance to a box with half sizes hx, hy and corner radius r: negative inside, 0 on the
  // edge, positive outside.
  auto rb = [](double x, double y, double hx, double hy, double r) {
    const double qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
    return double(float(std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)))) +
           double(float(std::min(std::max(qx, qy), 0.0))) - r;
  };
  // i is the row and j the column; adding 0.5 measures from the pixel's centre.
  const double px = j + 0.5, py = i + 0.5, dx = px - cx, dy = py - cy;
  // The ellipse's distance is exact for a circle and only approximate when rx and ry differ.
  const double d = ellipse ? (std::hypot(dx / rx, dy / ry) - 1) * std::min(rx, ry) : rb(dx, dy, rx, ry, cr);
  double c[3] = {double(qRed(background)), double(qGreen(background)), double(qBlue(background))};
  const double f[3] = {double(qRed(fill)), double(qGreen(fill)), double(qBlue(fill))};
  const double b[3] = {double(qRed(border)), double(qGreen(border)), double(qBlue(border))};
  // Halo strength is 0.78 up to the edge, then falls off as a Gaussian: at d = m / 2 it is 0.78 /
  // e, about 0.29.
  const double a = d > 0 ? 0.78 * std::exp(-(d / (m / 2)) * (d / (m / 2))) : 0.78;
  for (int k = 0; k < 3; ++k) c[k] += (f[k] - c[k]) * a;
  // Coverage runs from 1 at d = -0.5 to 0 at d = 0.5, which smooths the edge over one pixel.
  const double cov = cl(0.5 - d);
  if (cov > 0) {
    // The gloss patch is inset 18 % of the width on each side and spans 8 % to 46 % of the height.
    const double gx1 = cx - rx + 2 * rx * 0.18, gx2 = cx + rx - 2 * rx * 0.18;
    const double gy1 = cy - ry + 2 * ry * 0.08, gy2 = cy - ry + 2 * ry * 0.46;
    const double ghx = (gx2 - gx1) / 2, ghy = (gy2 - gy1) / 2;
    double t = ellipse ? std::hypot(px - (cx - rx * 0.28), py - (cy - ry * 0.4)) / (std::max(rx, ry) * 1.5)
                       : (py - (cy - ry)) / (2 * ry);
    t = cl(t);
    const double split = ellipse ? 0.55 : 0.5, hl = ellipse ? 0.62 : 0.45, k2 = ellipse ? 0.32 : 0.28;
    const double g = ellipse ? (std::hypot((px - gx1 - ghx) / ghx, (py - gy1 - ghy) / ghy) - 1) * std::min(ghx, ghy)
                             : rb(px - gx1 - ghx, py - gy1 - ghy, ghx, ghy, std::min(ghx, ghy));
    for (int k = 0; k < 3; ++k) {
      double body = f[k];
      // Both branches give the plain fill at t = split, so the gradient has no step. For a box
      // with fill 200, t = 0 gives 200 + 55 * 0.45 = 224.75 and t = 1 gives 200 - 56 = 144.
      if (t < split) body += (255 - body) * hl * (1 - t / split);
      else body += (0 - body) * (t - split) * k2 / (1 - split);
      body += (255 - body) * 0.27 * cl(0.5 - g);
      c[k] += (body - c[k]) * cov;
    }
  }
  if (ring) {
    // The ring lies just inside the edge, from d = -bwid to 0, and is blended last so that it
    // covers body and halo.
    const double r = cl(0.5 - (std::fabs(d + bwid / 2) - bwid / 2));
    for (int k = 0; k < 3; ++k) c[k] += (b[k] - c[k]) * r;
  }
  return qRgb(int(std::nearbyint(c[0])), int(std::nearbyint(c[1])), int(std::nearbyint(c[2])));
}

// The largest difference in one channel, so a limit of 1 lets each channel be off by one rounding
// step.
int channel_gap(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(ShapeGlow, MatchesTheFormulaAtChosenPixels) {
  struct Case {
    const char* label;
    TShapeType shape;
    int w, h;
    bool square, ellipse, round, ring;
  };
  const Case cases[] = {
      {"circle_in_wide_box", TShapeType::stCircle, 100, 60, true, true, false, true},
      {"round_rect", TShapeType::stRoundRect, 100, 40, false, false, true, true},
      {"triangle_is_box_no_ring", TShapeType::stTriangle, 60, 50, false, false, false, false},
  };
  // The same colours are passed to render_glow below as TColor values; change both together.
  const QRgb background = qRgb(30, 60, 90), fill = qRgb(200, 40, 20), border = qRgb(0, 0, 0);
  for (const Case& c : cases) {
    GlowInput in;
    in.shape = c.shape;
    in.fill = rgb_colour(200, 40, 20);
    in.border = 0;
    in.with_ring = c.ring;
    in.ppi = 96;
    in.background = QImage(c.w, c.h, QImage::Format_RGB32);
    in.background.fill(background);
    const QImage out = render_glow(in);
    ASSERT_EQ(out.size(), QSize(c.w, c.h)) << c.label;
    // Pairs are (row, column), hence the swapped pixel(j, i). For the circle the last one is (30,
    // 70), where d is about 0.1, so it checks a partly covered edge pixel.
    for (auto [i, j] : {std::pair{0, 0}, {c.h / 2, c.w / 2}, {c.h / 4, c.w / 2}, {c.h - 3, c.w / 3},
                        {c.h / 2, 2}, {5, c.w - 6}, {c.h / 2, c.w / 2 + c.h / 3}})
      EXPECT_LE(channel_gap(out.pixel(j, i), expected_pixel(c.w, c.h, c.square, c.ellipse, c.round, fill, border,
                                                             c.ring, background, i, j)),
                1)
          << c.label << " at " << j << "," << i;
  }
  GlowInput tiny;
  tiny.background = QImage(3, 20, QImage::Format_RGB32);
  EXPECT_TRUE(render_glow(tiny).isNull());
}

class ShapeOnForm : public SurfaceFixture {};

// An earlier label behind the shape shows through the halo; a later one is not in the
// background; the parent's colour fills the rest.
TEST_F(ShapeOnForm, BackgroundIsParentAndEarlierGraphicSiblings) {
  form->SetColor(rgb_colour(10, 200, 10));
  auto* before = add<TZRNText>(0, 0, 30, 30);
  // A transparent label would let the form's colour through and the yellow probe below would fail.
  before->SetTransparent(false);
  before->SetColor(rgb_colour(250, 250, 0));
  auto* shape = add<TZRNShape>(10, 10, 80, 80);
  shape->glow = true;
  auto* after = add<TZRNText>(60, 60, 30, 30);
  after->SetTransparent(false);
  after->SetColor(rgb_colour(0, 0, 250));
  show();
  const QImage bg = shape->background_behind();
  // Coordinates are the shape's own, offset by (10, 10): (5, 5) is form point (15, 15) in the
  // earlier label, and (75, 75) is (85, 85), which the later label covers on the form.
  EXPECT_EQ(bg.pixel(5, 5), qRgb(250, 250, 0));
  EXPECT_EQ(bg.pixel(40, 40), qRgb(10, 200, 10));
  EXPECT_EQ(bg.pixel(75, 75), qRgb(10, 200, 10));
}

}  // namespace
}  // namespace zrn::test
