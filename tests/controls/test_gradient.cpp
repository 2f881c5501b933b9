// The gradient panel's painter: which end carries which colour in every direction (judged by
// the dominant channel), the number of bands, and a fitted panel following its parent's size.
#include <gtest/gtest.h>

#include <set>

#include "controls/gradient.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;  // $00BBGGRR
using D = TGradientDirection;

// The margins accept a colour slightly off the pure end, since a sampled pixel may lie a little
// way into the blend. Channels are read with qRed and qBlue because QRgb keeps red in the high
// byte, whereas TColor keeps it in the low one.
bool reddish(QRgb c) { return qRed(c) > 200 && qBlue(c) < 55; }
bool bluish(QRgb c) { return qBlue(c) > 200 && qRed(c) < 55; }

TEST(GradientPainter, EndsByDirection) {
  struct Case {
    D direction;
    QPoint red_at, blue_at;
  };
  // On a 101 x 81 panel: centre (50,40), corners, mid-edges.
  const Case cases[] = {
      {D::TopToBottom, {50, 0}, {50, 80}},     {D::BottomToTop, {50, 80}, {50, 0}},
      {D::LeftToRight, {0, 40}, {100, 40}},    {D::RightToLeft, {100, 40}, {0, 40}},
      {D::EdgesToCenter, {0, 0}, {50, 40}},    {D::CenterToEdges, {50, 40}, {100, 80}},
      {D::HCenterToEdges, {50, 0}, {0, 0}},    {D::EdgesToHCenter, {100, 40}, {50, 40}},
      {D::VCenterToEdges, {0, 40}, {0, 80}},   {D::EdgesToVCenter, {50, 0}, {50, 40}},
      {D::TopLeft, {0, 0}, {100, 80}},         {D::BottomLeft, {0, 80}, {100, 0}},
      {D::TopRight, {100, 0}, {0, 80}},        {D::BottomRight, {100, 80}, {0, 0}},
      {D::EllipticIn, {0, 0}, {50, 40}},       {D::EllipticOut, {50, 40}, {0, 0}},
  };
  for (const Case& c : cases) {
    const QImage img = render_gradient(101, 81, kRed, kBlue, c.direction);
    // The cases carry no label, so a failure is identified by the direction's enum number.
    SCOPED_TRACE(static_cast<int>(c.direction));
    EXPECT_TRUE(reddish(img.pixel(c.red_at))) << std::hex << img.pixel(c.red_at);
    EXPECT_TRUE(bluish(img.pixel(c.blue_at))) << std::hex << img.pixel(c.blue_at);
  }
}

TEST(GradientPainter, TwoHundredFiftyFiveBandsAndEmptySizes) {
  // At 600 pixels for 255 bands, each band averages about 2.35 columns, so none is lost for lack
  // of width. The set counts distinct colours only; the two end pixels checked below pin the
  // order.
  const QImage img = render_gradient(600, 1, 0x000000, 0xFFFFFF, D::LeftToRight);
  std::set<QRgb> colours;
  for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, 0));
  EXPECT_EQ(colours.size(), 255u);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(599, 0), qRgb(255, 255, 255));
  // A zero width yields a null image, while a diagonal direction must still cope with a height of
  // one pixel.
  EXPECT_TRUE(render_gradient(0, 10, 0, 0, D::TopToBottom).isNull());
  EXPECT_TRUE(render_gradient(10, 1, 0, 0, D::TopLeft).width() == 10);
}

class GradientPanel : public SurfaceFixture {};

TEST_F(GradientPanel, PaintsAndFollowsItsParentWhenFitted) {
  auto* g = add<TZRNGradient>(10, 10, 60, 40);
  g->ColorFrom = kRed;
  g->ColorTo = kBlue;
  g->Direction = D::LeftToRight;
  show();
  const QImage img = image(g);
  EXPECT_TRUE(reddish(img.pixel(0, 20)));
  EXPECT_TRUE(bluish(img.pixel(59, 20)));
  g->fit_to_parent();
  EXPECT_EQ(g->Left(), 0);
  EXPECT_EQ(g->Width(), form->ClientWidth());
  // The panel is not fitted again here: it must follow the resize by itself. Sizes are compared
  // with the form's client area, which can be smaller than its bounds.
  form->SetBounds(100, 100, 400, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(g->Width(), form->ClientWidth());
  EXPECT_EQ(g->Height(), form->ClientHeight());
}

}  // namespace
}  // namespace zrn::test
