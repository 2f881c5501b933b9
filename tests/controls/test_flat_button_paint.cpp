// The flat button's pixels: fills and text colours derived from light, dark and threshold
// surfaces in every state, explicit colours, corner radii and caption prefixes.
#include "tests/controls/flat_button_fixture.h"

namespace zrn::test {
namespace {

constexpr int kProbeX = 6, kProbeY = 12;  // left of the caption, inside the rounded shape

enum class State { kNormal, kHover, kPressed, kDisabled, kDefault, kDefaultHover, kDefaultDisabled };

struct Surface {
  const char* label;
  TColor colour;
  bool light_text_expected;  // the automatic caption colour is white
  // Expected fill per State, in the enum's order.
  TColor fill[7];
};

// Hand-computed from the mixing rules: light ECECEC (fill 9 % toward black), black (fill 22 %
// toward white, below 60 so hover and press lighten) and brightness exactly 110, which is light.
const Surface kSurfaces[] = {
    {"light", clDefault, false,
     {grey(215), grey(219), grey(181), grey(226), 0xFF7A00, rgb_colour(30, 137, 255), grey(226)}},
    {"dark", clBlack, true, {grey(56), grey(73), grey(91), grey(26), 0xFF7A00, rgb_colour(30, 137, 255), grey(26)}},
    {"threshold", grey(110), false,
     {grey(101), grey(119), grey(85), grey(105), 0xFF7A00, rgb_colour(30, 137, 255), grey(105)}},
};

class FlatButtonPaint : public FlatButtonFixture {
 protected:
  void enter_state(State s) {
    const bool is_default = s == State::kDefault || s == State::kDefaultHover || s == State::kDefaultDisabled;
    button->SETDEFAULT(is_default);
    button->SetEnabled(!(s == State::kDisabled || s == State::kDefaultDisabled));
    if (s == State::kHover || s == State::kDefaultHover) QTest::mouseMove(window(), at(button, 20, 12));
    if (s == State::kPressed) QTest::mousePress(window(), Qt::LeftButton, {}, at(button, 20, 12));
    QCoreApplication::processEvents();
  }
};

TEST_F(FlatButtonPaint, StatesOnSurfaces) {
  show();
  const State states[] = {State::kNormal, State::kHover, State::kPressed, State::kDisabled,
                          State::kDefault, State::kDefaultHover, State::kDefaultDisabled};
  const char* names[] = {"normal", "hover", "pressed", "disabled", "default", "default_hover", "default_disabled"};
  for (const Surface& surface : kSurfaces) {
    form->SetColor(surface.colour);
    for (size_t i = 0; i < std::size(states); ++i) {
      // Each state starts with the mouse away and released.
      QTest::mouseMove(window(), at(button, 200, 150));
      QTest::mouseRelease(window(), Qt::LeftButton, {}, at(button, 200, 150));
      QCoreApplication::processEvents();
      enter_state(states[i]);
      const std::string label = std::string(surface.label) + "." + names[i];
      const QImage img = image(button);
      EXPECT_EQ(pixel_of(img, kProbeX, kProbeY), surface.fill[i]) << label;
      EXPECT_EQ(pixel_of(img, 0, 0), ColorToRGB(surface.colour == clDefault ? clForm : surface.colour))
          << label << ": the corner shows the surface";
      const auto [lo, hi] = caption_extremes(img);
      const bool accent = states[i] == State::kDefault || states[i] == State::kDefaultHover;
      const bool disabled = states[i] == State::kDisabled || states[i] == State::kDefaultDisabled;
      if (disabled) {
        // dimmed toward the fill: neither extreme
      } else if (accent || surface.light_text_expected) {
        EXPECT_GT(hi, 200) << label << ": white caption";
      } else {
        EXPECT_LT(lo, 60) << label << ": black caption";
      }
    }
  }
}

// The caption shifts one pixel down while pressed with the mouse over it.
TEST_F(FlatButtonPaint, PressedCaptionMovesDown) {
  show();
  const QImage before = image(button);
  QTest::mousePress(window(), Qt::LeftButton, {}, at(button, 20, 12));
  QCoreApplication::processEvents();
  const QImage pressed = image(button);
  QTest::mouseRelease(window(), Qt::LeftButton, {}, at(button, 20, 12));
  auto first_dark_row = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 25; x < 50; ++x)
        if (qGray(img.pixel(x, y)) < 100) return y;
    return -1;
  };
  ASSERT_GE(first_dark_row(before), 0);
  EXPECT_EQ(first_dark_row(pressed), first_dark_row(before) + 1);
}

// Explicit colours: a face picks white or black text by its brightness unless the text colour is
// given; an explicit text colour applies to automatic faces too, except the enabled default one.
TEST_F(FlatButtonPaint, ExplicitFaceAndTextColour) {
  struct Row {
    const char* label;
    TColor face, text;
    bool is_default;
    TColor fill;
    TColor text_seen;  // a pixel of about this colour appears in the caption
  };
  const Row rows[] = {
      {"explicit.black_face_white_text", clBlack, clDefault, false, clBlack, clWhite},
      {"explicit.white_face_black_text", clWhite, clDefault, false, clWhite, clBlack},
      {"explicit.face_and_text", rgb_colour(0, 255, 0), rgb_colour(0, 0, 255), false, rgb_colour(0, 255, 0),
       rgb_colour(0, 0, 255)},
      {"explicit.text_on_automatic_face", clDefault, rgb_colour(255, 0, 0), false, grey(215), rgb_colour(255, 0, 0)},
      {"explicit.default_keeps_white_text", clDefault, rgb_colour(255, 0, 0), true, 0xFF7A00, clWhite},
      {"explicit.face_beats_default", rgb_colour(255, 255, 0), clNone, true, rgb_colour(255, 255, 0), clBlack},
  };
  for (const Row& r : rows) {
    button->SETFACE(r.face);
    button->SETTEXTCOLOR(r.text);
    button->SETDEFAULT(r.is_default);
    const QImage img = image(button);
    EXPECT_EQ(pixel_of(img, kProbeX, kProbeY), r.fill) << r.label;
    int best = 1 << 30;
    for (int y = 6; y < 19; ++y)
      for (int x = 20; x < 55; ++x) {
        const QColor c = img.pixelColor(x, y);
        const int d = std::abs(c.red() - red_of(r.text_seen)) + std::abs(c.green() - green_of(r.text_seen)) +
                      std::abs(c.blue() - blue_of(r.text_seen));
        best = std::min(best, d);
      }
    EXPECT_LT(best, 90) << r.label << ": caption colour";
  }
}

TEST(FlatButtonRadius, Rules) {
  const struct {
    const char* label;
    int w, h, r;
  } rows[] = {
      {"radius.standard", 75, 25, 6}, {"radius.height_20", 75, 20, 6}, {"radius.height_19", 75, 19, 4},
      {"radius.height_10", 75, 10, 2}, {"radius.height_3_plain", 75, 3, 0}, {"radius.narrow_8x25", 8, 25, 4},
      {"radius.narrow_5x25", 5, 25, 2}, {"radius.empty", 0, 0, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(TZRNFlatBtn::corner_radius(row.w, row.h), row.r) << row.label;
}

// The drawn shape: surface in the cut corners, the fill everywhere else, symmetric on both axes.
TEST_F(FlatButtonPaint, CornerPixels) {
  button->SetCaption("");
  const TColor fill = grey(215), surface = 0xECECEC;
  const struct {
    const char* label;
    int w, h;
    bool corner_cut;
  } rows[] = {{"corner.height_10", 75, 10, true}, {"corner.height_3", 75, 3, false}, {"corner.narrow_8x25", 8, 25, true},
              {"corner.standard", 75, 25, true}};
  for (const auto& row : rows) {
    button->SetBounds(10, 10, row.w, row.h);
    const QImage img = image(button);
    ASSERT_EQ(img.width(), row.w);
    const TColor corner = row.corner_cut ? surface : fill;
    EXPECT_EQ(pixel_of(img, 0, 0), corner) << row.label;
    EXPECT_EQ(pixel_of(img, row.w - 1, 0), corner) << row.label;
    EXPECT_EQ(pixel_of(img, 0, row.h - 1), corner) << row.label;
    EXPECT_EQ(pixel_of(img, row.w - 1, row.h - 1), corner) << row.label;
    EXPECT_EQ(pixel_of(img, row.w / 2, row.h / 2), fill) << row.label;
    EXPECT_EQ(img, img.mirrored(true, false)) << row.label << ": left and right match";
    EXPECT_EQ(img, img.mirrored(false, true)) << row.label << ": top and bottom match";
  }
  // Radius 2 at height 10 cuts only the corner pixel itself.
  button->SetBounds(10, 10, 75, 10);
  const QImage img = image(button);
  EXPECT_EQ(pixel_of(img, 1, 0), fill);
  EXPECT_EQ(pixel_of(img, 0, 1), fill);
  // The 8 x 25 button is round at both ends: its middle rows reach the edges.
  button->SetBounds(10, 10, 8, 25);
  const QImage narrow = image(button);
  EXPECT_EQ(pixel_of(narrow, 0, 12), fill);
  EXPECT_EQ(pixel_of(narrow, 0, 1), surface);
  EXPECT_EQ(pixel_of(narrow, 1, 1), fill);
}

// "&&" shows one "&", other "&" marks vanish: "&Open" paints exactly as "Open".
TEST_F(FlatButtonPaint, CaptionPrefixes) {
  button->SetCaption("Open");
  const QImage plain = image(button);
  button->SetCaption("&Open");
  EXPECT_EQ(image(button), plain) << "caption.accelerator_mark_vanishes";
  button->SetCaption("Save & Exit");
  const QImage single = image(button);
  button->SetCaption("Save && Exit");
  EXPECT_NE(image(button), single) << "caption.double_ampersand_shows_one";
}

// A caption wider than the button overflows evenly: both edges cut the text.
TEST_F(FlatButtonPaint, WideCaptionCutOnBothSides) {
  button->SetBounds(10, 10, 30, 25);
  button->SetCaption("WWWWWWWWWWWWWWWWWW");
  const QImage img = image(button);
  auto darkest_in_columns = [&](int x0, int x1) {
    int lo = 255;
    for (int y = 8; y < 17; ++y)
      for (int x = x0; x < x1; ++x) lo = std::min(lo, qGray(img.pixel(x, y)));
    return lo;
  };
  EXPECT_LT(darkest_in_columns(0, 4), 100);
  EXPECT_LT(darkest_in_columns(26, 30), 100);
}

}  // namespace
}  // namespace zrn::test
