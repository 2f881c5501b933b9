// Group frames and etched lines on white and black surfaces: the fill, the frame mixed 24 % toward
// the ink, the caption's gap and its colour, the etched line's highlight under its shadow; the
// caption's accelerator moves the focus into the frame.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "controls/colour_helpers.h"
#include "controls/edit.h"
#include "controls/group_frame.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

inline TColor grey(int v) { return rgb_colour(v, v, v); }

class GroupFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 320, 200);
  }
  template <typename T>
  T* add(int left, int top, int width, int height, const std::string& caption = {}) {
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->SetBounds(left, top, width, height);
    c->SetCaption(caption);
    return c;
  }
  static QImage image(const TControl* c) { return c->widget()->grab().toImage(); }
  // The caption pixel closest to `colour` (sum of channel distances) in the caption's box.
  static int closest(const QImage& img, TColor colour, int x0, int x1, int y1) {
    int best = 1 << 30;
    for (int y = 0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const TColor c = pixel_of(img, x, y);
        best = std::min(best, std::abs(red_of(c) - red_of(colour)) + std::abs(green_of(c) - green_of(colour)) +
                                  std::abs(blue_of(c) - blue_of(colour)));
      }
    return best;
  }
  std::unique_ptr<TForm> form;
};

// The frame and the caption follow the surface: on white the ink is black, on black it is white.
TEST_F(GroupFrames, RoundedFrameOnWhiteAndBlack) {
  struct Surface { const char* label; TColor colour; TColor frame; TColor caption; };
  const Surface surfaces[] = {
      {"white", clWhite, grey(194), grey(46)},
      {"black", clBlack, grey(61), grey(209)},
  };
  for (const Surface& s : surfaces) {
    form->SetColor(s.colour);
    auto* g = add<TZRNGroup>(10, 10, 180, 60, "Options");
    const QFontMetrics fm(g->Font().to_qfont());
    const int h = fm.height(), tw = fm.horizontalAdvance(QStringLiteral("Options"));
    const QImage img = image(g);
    const std::string l = s.label;
    EXPECT_EQ(pixel_of(img, 0, 30), s.frame) << l << ": left edge";
    EXPECT_EQ(pixel_of(img, 179, 30), s.frame) << l << ": right edge";
    EXPECT_EQ(pixel_of(img, 90, 59), s.frame) << l << ": bottom edge";
    EXPECT_EQ(pixel_of(img, 90, 30), s.colour) << l << ": filled with the surface";
    EXPECT_EQ(pixel_of(img, 0, h / 2), s.colour) << l << ": rounded corner";
    EXPECT_EQ(pixel_of(img, 90, 0), s.colour) << l << ": the frame starts at half the text height";
    // The gap in the top edge runs from x 8 to the caption's width + 16.
    EXPECT_EQ(pixel_of(img, 7, h / 2), s.frame) << l;
    EXPECT_EQ(pixel_of(img, 8, h / 2), s.colour) << l;
    EXPECT_EQ(pixel_of(img, tw + 15, h / 2), s.colour) << l;
    EXPECT_EQ(pixel_of(img, tw + 16, h / 2), s.frame) << l;
    EXPECT_LT(closest(img, s.caption, 12, 12 + tw, h), 30) << l << ": caption mixed 82 % toward the ink";
    delete g;
  }
}

TEST_F(GroupFrames, NoCaptionExplicitColours) {
  form->SetColor(clWhite);
  auto* plain = add<TZRNGroup>(10, 10, 100, 40);
  EXPECT_EQ(pixel_of(image(plain), 50, 0), grey(194)) << "no caption: the frame starts at the top";
  // A colour of its own fills the frame and chooses the ink; a font colour of its own is the
  // caption's as it stands.
  auto* own = add<TZRNGroup>(10, 60, 150, 50, "Own");
  own->SetColor(rgb_colour(0, 0, 128));
  TFont f = own->Font();
  f.Color = rgb_colour(255, 0, 0);
  own->SetFont(f);
  const QImage img = image(own);
  EXPECT_EQ(pixel_of(img, 75, 30), rgb_colour(0, 0, 128));
  EXPECT_EQ(pixel_of(img, 0, 30), ZRNMIX(rgb_colour(0, 0, 128), clWhite, 24));
  const int tw = QFontMetrics(f.to_qfont()).horizontalAdvance(QStringLiteral("Own"));
  EXPECT_LT(closest(img, rgb_colour(255, 0, 0), 12, 12 + tw, QFontMetrics(f.to_qfont()).height()), 60);
  // -1, a style's missing text colour, is an automatic one: mixed like the default.
  auto* undefined = add<TZRNGroup>(170, 60, 120, 50, "None");
  f.Color = -1;
  undefined->SetFont(f);
  const QImage u = image(undefined);
  const int uw = QFontMetrics(f.to_qfont()).horizontalAdvance(QStringLiteral("None"));
  EXPECT_LT(closest(u, grey(46), 12, 12 + uw, QFontMetrics(f.to_qfont()).height()), 30);
  EXPECT_GT(closest(u, clBlack, 12, 12 + uw, QFontMetrics(f.to_qfont()).height()), 60);
}

// A line of height 2 is a grey line over a white one; taller, the etched frame shows shadow
// outside-left and highlight inside, on any surface.
TEST_F(GroupFrames, EtchedLine) {
  for (TColor surface : {clWhite, clBlack}) {
    form->SetColor(surface);
    auto* thin = add<TZRNLine>(10, 10, 100, 2);
    const QImage a = image(thin);
    EXPECT_EQ(pixel_of(a, 50, 0), 0xA0A0A0);
    EXPECT_EQ(pixel_of(a, 50, 1), 0xFFFFFF);
    EXPECT_EQ(pixel_of(a, 99, 0), surface);
    EXPECT_EQ(pixel_of(a, 0, 1), surface);
    auto* tall = add<TZRNLine>(10, 30, 100, 10);
    const QImage b = image(tall);
    EXPECT_EQ(pixel_of(b, 0, 5), 0xA0A0A0);
    EXPECT_EQ(pixel_of(b, 1, 5), 0xFFFFFF);
    EXPECT_EQ(pixel_of(b, 98, 5), 0xA0A0A0);
    EXPECT_EQ(pixel_of(b, 99, 5), 0xFFFFFF);
    EXPECT_EQ(pixel_of(b, 50, 8), 0xA0A0A0);
    EXPECT_EQ(pixel_of(b, 50, 9), 0xFFFFFF);
    EXPECT_EQ(pixel_of(b, 50, 5), surface);
    delete thin;
    delete tall;
  }
}

// The caption's accelerator, typed in the dialog, focuses the frame's first child.
TEST_F(GroupFrames, AcceleratorFocusesFirstChild) {
  auto* g = add<TZRNGroup>(10, 10, 200, 80, "&Options");
  auto* inside = new TZRNEdit(form.get());
  inside->SetParent(g);
  inside->SetBounds(10, 20, 100, 22);
  auto* outside = new TZRNEdit(form.get());
  outside->SetParent(form.get());
  outside->SetBounds(10, 120, 100, 22);
  form->Show();
  QWindow* window = form->widget()->windowHandle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // A key no control takes travels to the form: the focus must not sit in an edit.
  form->widget()->setFocus();
  QTest::keyClick(window, Qt::Key_X);
  EXPECT_FALSE(inside->Focused()) << "another letter does nothing";
  QTest::keyClick(window, Qt::Key_O);
  EXPECT_TRUE(inside->Focused());
}

}  // namespace
}  // namespace zrn::test
