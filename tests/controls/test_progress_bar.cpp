// The drawn progress bar: track and filled part on white and black surfaces, the filled part's
// length and its minimum pill, vertical bars filling from the bottom, corner radii, explicit and
// "no colour" (-1) colours, and how Min, Max and Position keep each other in range.
#include "controls/colour_helpers.h"
#include "controls/progress_bar.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

using Orientation = TProgressBarOrientation;

class ProgressPaint : public SurfaceFixture {
 protected:
  TZRNProgress* bar(int w, int h, int position, Orientation o = Orientation::pbHorizontal) {
    auto* p = add<TZRNProgress>(10, 10, w, h);
    p->SETORIENTATION(o);
    p->SETPOSITION(position);
    return p;
  }
};

// Track 10 % toward black on a light surface, 16 % toward white on a dark one; the filled part in
// the accent colour, (width * position / range) long but never shorter than its two round ends.
TEST_F(ProgressPaint, TrackAndFillOnWhiteAndBlack) {
  const TColor accent = 0xFF7A00;
  for (const SurfaceCase& s : kWhiteAndBlack) {
    form->SetColor(s.colour);
    const TColor track = s.colour == clWhite ? grey(230) : grey(40);
    struct Probe {
      const char* label;
      int w, h, position;
      Orientation o;
      int x, y;
      TColor expected;  // 0xFFFFFFFF: the surface
    };
    constexpr TColor kSurface = static_cast<TColor>(0xFFFFFFFF);
    const Probe probes[] = {
        {"half.last_filled", 150, 16, 50, Orientation::pbHorizontal, 74, 8, accent},
        {"half.first_track", 150, 16, 50, Orientation::pbHorizontal, 75, 8, track},
        {"half.left_edge_filled", 150, 16, 50, Orientation::pbHorizontal, 0, 8, accent},
        {"half.corner_shows_surface", 150, 16, 50, Orientation::pbHorizontal, 0, 0, kSurface},
        {"half.far_corner_shows_surface", 150, 16, 50, Orientation::pbHorizontal, 149, 15, kSurface},
        {"one.pill_of_ten", 150, 16, 1, Orientation::pbHorizontal, 9, 8, accent},
        {"one.pill_ends", 150, 16, 1, Orientation::pbHorizontal, 10, 8, track},
        {"zero.track_only", 150, 16, 0, Orientation::pbHorizontal, 0, 8, track},
        {"full.to_the_end", 150, 16, 100, Orientation::pbHorizontal, 149, 8, accent},
        {"vertical.from_bottom", 16, 150, 50, Orientation::pbVertical, 8, 75, accent},
        {"vertical.track_above", 16, 150, 50, Orientation::pbVertical, 8, 74, track},
        {"vertical.bottom_filled", 16, 150, 50, Orientation::pbVertical, 8, 149, accent},
        {"vertical.corner_radius_5", 16, 150, 50, Orientation::pbVertical, 0, 0, kSurface},
        {"thin.plain_rectangle", 150, 1, 50, Orientation::pbHorizontal, 0, 0, accent},
    };
    for (const Probe& p : probes) {
      TZRNProgress* b = bar(p.w, p.h, p.position, p.o);
      const QImage img = image(b);
      EXPECT_EQ(pixel_of(img, p.x, p.y), p.expected == kSurface ? s.colour : p.expected) << s.label << "." << p.label;
      delete b;
    }
  }
}

// Max equal to Min leaves the track alone whatever the position.
TEST_F(ProgressPaint, EmptyRangeDrawsTrackOnly) {
  form->SetColor(clWhite);
  TZRNProgress* b = bar(150, 16, 50);
  b->SETMIN(50);
  b->SETMAX(50);
  const QImage img = image(b);
  for (int x : {0, 40, 149}) EXPECT_EQ(pixel_of(img, x, 8), grey(230)) << "range.empty x=" << x;
}

// Explicit colours are drawn as given; clDefault, clNone and -1 (a named style's "no colour") all
// mean the automatic colours.
TEST_F(ProgressPaint, ExplicitAndAutomaticColours) {
  form->SetColor(clWhite);
  TZRNProgress* b = bar(150, 16, 50);
  const struct {
    const char* label;
    TColor bar, selection;
    TColor track, fill;
  } rows[] = {
      {"colour.explicit", rgb_colour(255, 0, 0), rgb_colour(0, 128, 0), rgb_colour(255, 0, 0), rgb_colour(0, 128, 0)},
      {"colour.system", clBtnFace, clHighlight, 0xECECEC, 0xD77800},
      {"colour.minus_one_is_automatic", -1, -1, grey(230), 0xFF7A00},
      {"colour.none_is_automatic", clNone, clNone, grey(230), 0xFF7A00},
      {"colour.unknown_system_is_automatic", static_cast<TColor>(0x80000040), static_cast<TColor>(0x800000FF),
       grey(230), 0xFF7A00},
  };
  for (const auto& r : rows) {
    b->SETBARCOLOR(r.bar);
    b->SETSELECTIONCOLOR(r.selection);
    const QImage img = image(b);
    EXPECT_EQ(pixel_of(img, 100, 8), r.track) << r.label;
    EXPECT_EQ(pixel_of(img, 30, 8), r.fill) << r.label;
  }
}

TEST(ProgressBar, CornerRadius) {
  const struct {
    const char* label;
    int w, h;
    Orientation o;
    int r;
  } rows[] = {
      {"radius.capped", 150, 16, Orientation::pbHorizontal, 5}, {"radius.six_thick", 150, 6, Orientation::pbHorizontal, 3},
      {"radius.one_thick", 150, 1, Orientation::pbHorizontal, 0}, {"radius.vertical_uses_width", 16, 150, Orientation::pbVertical, 5},
      {"radius.vertical_thin", 4, 150, Orientation::pbVertical, 2},
  };
  for (const auto& r : rows) EXPECT_EQ(TMacProgress::corner_radius(r.w, r.h, r.o), r.r) << r.label;
}

// Position stays within Min..Max: raised to Min first, then lowered to Max, so Max wins when the
// two cross; moving a limit past the position drags the position along.
TEST(ProgressBar, RangeKeepsPosition) {
  ui_app();
  const struct {
    const char* label;
    int min, max, position;  // applied in this order
    int expected;
  } rows[] = {
      {"range.inside", 0, 100, 40, 40}, {"range.above_max", 0, 100, 140, 100}, {"range.below_min", 10, 100, 3, 10},
      {"range.max_wins_when_crossed", 50, 10, 30, 10}, {"range.negative", -50, 50, -20, -20},
  };
  for (const auto& r : rows) {
    TMacProgress p(nullptr);
    p.SETMIN(r.min);
    p.SETMAX(r.max);
    p.SETPOSITION(r.position);
    EXPECT_EQ(p.Position(), r.expected) << r.label;
  }
  TMacProgress p(nullptr);
  p.SETPOSITION(80);
  p.SETMAX(60);
  EXPECT_EQ(p.Position(), 60) << "range.lower_max_lowers_position";
  p.SETMIN(70);
  EXPECT_EQ(p.Position(), 70) << "range.higher_min_raises_position";
}

}  // namespace
}  // namespace zrn::test
