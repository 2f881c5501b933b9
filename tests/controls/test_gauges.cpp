// The scope, the level bar and the pie chart: the scope's picture after a known run of ticks
// (trace, zero line, the grid line every Gridsize / 2 ticks), far-off positions drawn like
// near ones, its timer settings; the level bar's lit and shaded rows; the pie's sector and rim.
#include <climits>

#include "controls/gauge_shade.h"
#include "controls/level_indicator.h"
#include "controls/pie_chart.h"
#include "controls/scope.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

using Gauges = SurfaceFixture;

constexpr TColor kLine = 0x00FF00, kBase = 0x0000FF, kGrid = 0x008000;

TScope* small_scope(Gauges* f, int position) {
  (void)f;
  auto* s = new TScope(nullptr);
  s->SetBounds(0, 0, 20, 10);
  s->Position = position;
  s->SETACTIVE(false);  // the zero line follows the new height
  return s;
}

// Ten ticks at 100 %: the trace along the top row, the zero line at half height, and the grid
// line that entered at tick 8 now two ticks (four pixels) in from the right edge.
TEST_F(Gauges, ScopeAfterKnownRun) {
  TScope* s = small_scope(this, 100);
  EXPECT_EQ(s->zero_y(), 5);
  for (int i = 0; i < 10; ++i) s->UPDATESCOPE();
  const TBitmap& b = s->buffer();
  const struct {
    const char* label;
    int x, y;
    TColor expected;
  } probes[] = {
      {"trace.right_edge", 19, 0, kLine}, {"trace.scrolled", 4, 0, kLine},
      {"zero.right_edge", 19, 5, kBase},  {"zero.scrolled", 2, 5, kBase},
      {"grid.entered_tick8", 15, 3, kGrid}, {"grid.neighbour_left", 14, 3, clBlack},
      {"grid.neighbour_right", 16, 3, clBlack}, {"background", 10, 8, clBlack},
  };
  for (const auto& p : probes) EXPECT_EQ(b.pixel(p.x, p.y), p.expected) << p.label;
  // Position 0 plots at the bottom edge: the trace leaves the picture.
  s->Position = 0;
  s->UPDATESCOPE();
  s->UPDATESCOPE();
  for (int y = 0; y < 10; ++y) {
    if (y == 5) continue;  // the zero line
    EXPECT_EQ(b.pixel(19, y), clBlack) << "trace.below_the_picture y=" << y;
  }
  delete s;
}

// Positions far beyond the picture (up to the 32-bit ends) are computed without overflow and
// drawn exactly as positions some heights beyond it, whose rows still fit.
TEST_F(Gauges, ScopeFarPositionsDrawLikeNearOnes) {
  for (const auto& [far, near] : {std::pair{INT32_MAX, 1000}, std::pair{INT32_MIN, -900}}) {
    TScope* a = small_scope(this, 50);
    TScope* b = small_scope(this, 50);
    for (int i = 0; i < 3; ++i) {
      a->UPDATESCOPE();
      b->UPDATESCOPE();
    }
    a->Position = far;
    b->Position = near;
    for (int i = 0; i < 3; ++i) {
      a->UPDATESCOPE();
      b->UPDATESCOPE();
    }
    EXPECT_EQ(a->buffer().image(), b->buffer().image()) << far;
    delete a;
    delete b;
  }
}

TEST_F(Gauges, ScopeSettings) {
  TScope s(nullptr);
  EXPECT_EQ(s.timer_interval(), 500u);
  EXPECT_FALSE(s.timer_enabled());
  s.SETINTERVAL(1);
  EXPECT_EQ(s.timer_interval(), 10u);
  s.SETACTIVE(true);
  EXPECT_TRUE(s.timer_enabled());
  s.SETINTERVAL(100);
  EXPECT_EQ(s.timer_interval(), 1000u);
  EXPECT_TRUE(s.timer_enabled());
  s.SETGRIDSIZE(15);
  EXPECT_EQ(s.Gridsize(), 14);
  EXPECT_EQ(s.ControlStyle & csClickEvents, 0u) << "no click events";
}

// A bar of height 128 has rows 0..40, each two pixels high with a one-pixel gap and a two-pixel
// split in the middle; rows from round(40 * (100 - Position) / 100) down are lit, those above
// are drawn in the shade.
TEST_F(Gauges, LevelRows) {
  EXPECT_EQ(gauge_shade(0x00FF00), 0x007F00);
  EXPECT_EQ(gauge_shade(0xFF00FF), 0x7F007F);
  const TColor shade = 0x007F00, lit = 0x00FF00;
  const struct {
    const char* label;
    int position, x, y;
    TColor expected;
  } probes[] = {
      {"zero.bottom_row_lit", 0, 10, 122, lit},      {"zero.bottom_row_second_line", 0, 20, 123, lit},
      {"zero.row_above_shaded", 0, 10, 119, shade},  {"zero.gap", 0, 10, 121, clBlack},
      {"zero.split", 0, 16, 122, clBlack},           {"zero.left_margin", 0, 4, 122, clBlack},
      {"zero.right_margin", 0, 27, 122, clBlack},    {"zero.right_bar", 0, 26, 122, lit},
      {"full.top_row_lit", 100, 10, 2, lit},         {"half.row20_lit", 50, 10, 62, lit},
      {"half.row19_shaded", 50, 10, 59, shade},      {"clamped.150", 150, 10, 2, lit},
  };
  for (const auto& p : probes) {
    auto* l = add<TIndicator>(10, 10, 32, 128);
    l->SETPOSITION(p.position);
    EXPECT_EQ(pixel_of(image(l), p.x, p.y), p.expected) << p.label;
    delete l;
  }
}

// The sector runs from the left end over the top; the used rim shows only beyond half-way.
TEST_F(Gauges, PieSectorAndRim) {
  const TColor base = 0xFF00FF, used = 0xFF0000;
  const struct {
    const char* label;
    int position, x, y;
    TColor expected;
  } probes[] = {
      {"25.upper_left_used", 25, 30, 20, used},    {"25.upper_right_base", 25, 100, 20, base},
      {"25.rim_base_shade", 25, 100, 54, gauge_shade(base)},
      {"75.lower_right_used", 75, 100, 35, used},  {"75.lower_left_base", 75, 30, 35, base},
      {"75.rim_right_used_shade", 75, 100, 54, gauge_shade(used)},
      {"75.rim_left_base_shade", 75, 30, 55, gauge_shade(base)},
      {"0.no_sector", 0, 30, 20, base},
  };
  for (const auto& p : probes) {
    auto* pie = add<TSimplePie>(10, 10, 128, 64);
    pie->SETPOSITION(p.position);
    EXPECT_EQ(pixel_of(image(pie), p.x, p.y), p.expected) << p.label;
    delete pie;
  }
  TSimplePie pie(nullptr);
  pie.SETPOSITION(150);
  EXPECT_EQ(pie.Position(), 100);
  pie.SETPOSITION(-5);
  EXPECT_EQ(pie.Position(), 0);
  // The outline an INVISIBLE dialog takes: the body, not the corners.
  const QRegion outline = pie.outline_region();
  EXPECT_TRUE(outline.contains(QPoint(64, 30)));
  EXPECT_FALSE(outline.contains(QPoint(0, 0)));
  EXPECT_FALSE(outline.contains(QPoint(127, 63)));
}

// A pie narrower than 5 or lower than 16 pixels draws nothing.
TEST_F(Gauges, TinyPieDrawsNothing) {
  form->SetColor(clWhite);
  for (auto [w, h] : {std::pair{4, 64}, std::pair{128, 15}}) {
    auto* pie = add<TSimplePie>(10, 10, w, h);
    const QImage img = image(pie);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(pixel_of(img, x, y), clWhite) << w << "x" << h;
    delete pie;
  }
}

}  // namespace
}  // namespace zrn::test
