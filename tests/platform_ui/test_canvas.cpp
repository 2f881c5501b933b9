// TCanvas keeps the GDI conventions the drawn controls are written in: rectangles exclude their
// right and bottom edges, LineTo leaves its end point out and keeps its slope, round shapes are
// exactly symmetric and an outline without a brush leaves the inside alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>

#include "platform/ui/canvas.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

constexpr TColor kInk = 0x0000FF;  // red

QImage draw(int w, int h, const std::function<void(TCanvas&)>& paint) {
  ui_app();
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TCanvas canvas(&painter);
  canvas.Pen.Color = kInk;
  canvas.Brush.Color = kInk;
  paint(canvas);
  return image;
}

std::string inked_pixels(const QImage& image) {
  std::string s;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (pixel_of(image, x, y) != clWhite) s += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return s;
}

TEST(Canvas, FillRectExcludesRightAndBottom) {
  const QImage img = draw(8, 8, [](TCanvas& c) { c.FillRect(Rect(2, 3, 5, 5)); });
  EXPECT_EQ(inked_pixels(img), "(2,3)(3,3)(4,3)(2,4)(3,4)(4,4)");
  const QImage clear = draw(8, 8, [](TCanvas& c) {
    c.Brush.Style = TBrushStyle::bsClear;
    c.FillRect(Rect(0, 0, 8, 8));
  });
  EXPECT_EQ(inked_pixels(clear), "");
}

TEST(Canvas, RectangleCoversExactlyItsRectangle) {
  const QImage img = draw(6, 6, [](TCanvas& c) {
    c.Brush.Style = TBrushStyle::bsClear;
    c.Rectangle(Rect(1, 1, 4, 4));
  });
  EXPECT_EQ(inked_pixels(img), "(1,1)(2,1)(3,1)(1,2)(3,2)(1,3)(2,3)(3,3)");
}

// The end point stays out and the pixels follow the line's own slope.
TEST(Canvas, LineToLeavesEndPointOut) {
  const struct {
    const char* label;
    int x0, y0, x1, y1;
    const char* pixels;
  } rows[] = {
      {"line.horizontal", 0, 0, 4, 0, "(0,0)(1,0)(2,0)(3,0)"},
      {"line.vertical_up", 1, 3, 1, 0, "(1,1)(1,2)(1,3)"},
      {"line.single_step", 2, 2, 3, 2, "(2,2)"},
      {"line.zero_length", 2, 2, 2, 2, ""},
      {"line.shallow_diagonal", 0, 0, 3, 1, "(0,0)(1,0)(2,1)"},
      {"line.diagonal", 0, 0, 3, 3, "(0,0)(1,1)(2,2)"},
      {"line.leftward_diagonal", 4, 0, 0, 2, "(4,0)(2,1)(3,1)(1,2)"},
  };
  for (const auto& r : rows) {
    const QImage img = draw(6, 6, [&](TCanvas& c) {
      c.MoveTo(r.x0, r.y0);
      c.LineTo(r.x1, r.y1);
    });
    EXPECT_EQ(inked_pixels(img), r.pixels) << r.label;
  }
}

// Round shapes: cut corners, full edges at the middle, mirror-symmetric on both axes.
TEST(Canvas, RoundShapesAreSymmetric) {
  const struct {
    const char* label;
    int w, h, cw, ch;
  } rows[] = {{"round.button", 75, 25, 12, 12}, {"round.odd_corner", 30, 17, 7, 5},
              {"round.pill", 8, 25, 8, 8}, {"round.ellipse", 21, 13, 21, 13}};
  for (const auto& r : rows) {
    const QImage img = draw(r.w, r.h, [&](TCanvas& c) { c.RoundRect(Rect(0, 0, r.w, r.h), r.cw, r.ch); });
    EXPECT_EQ(pixel_of(img, 0, 0), clWhite) << r.label;
    EXPECT_EQ(pixel_of(img, r.w / 2, 0), kInk) << r.label;
    EXPECT_EQ(pixel_of(img, 0, r.h / 2), kInk) << r.label;
    EXPECT_EQ(img, img.mirrored(true, false)) << r.label;
    EXPECT_EQ(img, img.mirrored(false, true)) << r.label;
  }
  const QImage e1 = draw(21, 13, [](TCanvas& c) { c.Ellipse(Rect(0, 0, 21, 13)); });
  const QImage e2 = draw(21, 13, [](TCanvas& c) { c.RoundRect(Rect(0, 0, 21, 13), 21, 13); });
  EXPECT_EQ(e1, e2);
}

// A pen of another colour than the brush rings the shape; without a brush only the ring shows.
TEST(Canvas, RoundRectOutline) {
  const QImage ring = draw(20, 12, [](TCanvas& c) {
    c.Brush.Style = TBrushStyle::bsClear;
    c.RoundRect(Rect(0, 0, 20, 12), 6, 6);
  });
  EXPECT_EQ(pixel_of(ring, 10, 0), kInk);
  EXPECT_EQ(pixel_of(ring, 0, 6), kInk);
  EXPECT_EQ(pixel_of(ring, 19, 6), kInk);
  EXPECT_EQ(pixel_of(ring, 10, 11), kInk);
  EXPECT_EQ(pixel_of(ring, 10, 6), clWhite) << "outline.inside_untouched";
  const QImage both = draw(20, 12, [](TCanvas& c) {
    c.Brush.Color = 0x00FF00;
    c.RoundRect(Rect(0, 0, 20, 12), 6, 6);
  });
  EXPECT_EQ(pixel_of(both, 10, 0), kInk);
  EXPECT_EQ(pixel_of(both, 10, 6), 0x00FF00);
  EXPECT_EQ(pixel_of(both, 0, 0), clWhite);
}

}  // namespace
}  // namespace zrn::test
