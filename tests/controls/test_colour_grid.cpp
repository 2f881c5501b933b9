// The colour grid: the ordering and whole-cell size it takes for several sizes, selection by
// colour text, by mouse (dragging included) and by keys with their wraps, the mouse button it
// reports, the squares' pixels, and a grid too small for its cells clicked without harm.
#include "controls/colour_grid.h"
#include "engine/dialog_services.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

using Ordering = TGridOrdering;
using ColourGrid = SurfaceFixture;

// The ordering follows the size and the size shrinks to whole cells, already in SetBounds.
TEST_F(ColourGrid, LayoutForSizes) {
  const struct {
    const char* label;
    int w, h;
    Ordering ordering;
    int cols, rows, cell_w, cell_h, width, height;
  } rows[] = {
      {"square.default", 100, 100, Ordering::go4x4, 4, 4, 25, 25, 100, 100},
      {"strip.16x1", 320, 20, Ordering::go16x1, 16, 1, 20, 20, 320, 20},
      {"wide.8x2", 100, 40, Ordering::go8x2, 8, 2, 12, 20, 96, 40},
      {"tall.2x8", 40, 160, Ordering::go2x8, 2, 8, 20, 20, 40, 160},
      {"taller.1x16", 70, 100, Ordering::go1x16, 1, 16, 70, 6, 70, 96},
      {"odd.shrinks", 103, 103, Ordering::go4x4, 4, 4, 25, 25, 100, 100},
      {"tiny.no_cells", 3, 3, Ordering::go16x1, 16, 1, 0, 3, 0, 3},
  };
  for (const auto& r : rows) {
    auto* g = add<TZRNColorGrid>(10, 10, r.w, r.h);
    EXPECT_EQ(g->GridOrdering(), r.ordering) << r.label;
    EXPECT_EQ(g->columns(), r.cols) << r.label;
    EXPECT_EQ(g->rows(), r.rows) << r.label;
    EXPECT_EQ(g->cell_width(), r.cell_w) << r.label;
    EXPECT_EQ(g->cell_height(), r.cell_h) << r.label;
    EXPECT_EQ(g->Width(), r.width) << r.label;
    EXPECT_EQ(g->Height(), r.height) << r.label;
    delete g;
  }
}

// Colour texts: a shown colour selects its square; a palette entry that is not shown selects
// none (and reads BLACK); a text that is no colour changes nothing.
TEST_F(ColourGrid, SelectionByColourText) {
  auto* g = add<TZRNColorGrid>(10, 10, 100, 100);
  EXPECT_EQ(g->Selection(), 0);
  EXPECT_EQ(g->GETCOLOR(), "BLACK");
  const struct {
    const char* label;
    const char* text;
    int selection;
    const char* value;
  } rows[] = {
      {"name.red", "RED", 9, "RED"},         {"hex.blue", "$FF0000", 12, "BLUE"},
      {"prefix.cl", "clTeal", 6, "TEAL"},   {"triple.lime", "0|255|0", 10, "LIME"},
      {"hidden.entry", "$C0DCC0", -1, "BLACK"}, {"no.colour", "nothing", -1, "BLACK"},
      {"white", "WHITE", 15, "WHITE"},      {"no.colour.keeps", "zz", 15, "WHITE"},
  };
  for (const auto& r : rows) {
    g->SETCOLOR(r.text);
    EXPECT_EQ(g->Selection(), r.selection) << r.label;
    EXPECT_EQ(g->GETCOLOR(), r.value) << r.label;
  }
}

// Keys move the selection with the wraps of the key table; Enter clicks with no mouse button.
TEST_F(ColourGrid, Keys) {
  auto* g = add<TZRNColorGrid>(10, 10, 100, 100);
  int clicks = 0;
  g->OnClick = [&](TComponent*) { ++clicks; };
  const struct {
    const char* label;
    int from;
    uint16_t key;
    int to;
  } rows[] = {
      {"right.wraps", 15, vk::kRight, 0}, {"space.next", 3, vk::kSpace, 4},
      {"left.wraps", 0, vk::kLeft, 15},   {"down.next_column", 13, vk::kDown, 2},
      {"down.last_wraps", 15, vk::kDown, 0}, {"down.plain", 1, vk::kDown, 5},
      {"up.prev_column", 1, vk::kUp, 12}, {"up.first_wraps", 0, vk::kUp, 15},
      {"up.plain", 9, vk::kUp, 5},        {"home", 7, vk::kHome, 0}, {"end", 7, vk::kEnd, 15},
  };
  for (const auto& r : rows) {
    g->SETSELECTION(r.from);
    uint16_t key = r.key;
    g->KeyDown(key, 0);
    EXPECT_EQ(g->Selection(), r.to) << r.label;
    EXPECT_EQ(key, 0) << r.label << " consumed";
  }
  EXPECT_EQ(clicks, 0);
  MOUSEBUTTON = "LEFT";
  uint16_t enter = vk::kReturn;
  g->KeyDown(enter, 0);
  EXPECT_EQ(clicks, 1) << "enter.clicks";
  EXPECT_EQ(MOUSEBUTTON, "") << "enter.no_button";
  uint16_t other = 'A';
  g->KeyDown(other, 0);
  EXPECT_EQ(other, 'A') << "other.not_consumed";
}

// Real mouse input: a press selects the square under it, a drag follows the pointer, each
// release clicks and reports its button; the grid takes the focus and draws it.
TEST_F(ColourGrid, MouseSelectsAndReportsButton) {
  auto* g = add<TZRNColorGrid>(10, 10, 100, 100);
  std::vector<std::string> clicks;
  g->OnClick = [&](TComponent*) { clicks.push_back(MOUSEBUTTON); };
  show();
  QTest::mouseClick(window(), Qt::LeftButton, {}, at(g, 60, 30));
  EXPECT_EQ(g->Selection(), 6) << "left.square_under";
  EXPECT_TRUE(g->Focused());
  QTest::mouseClick(window(), Qt::RightButton, {}, at(g, 99, 99));
  EXPECT_EQ(g->Selection(), 15) << "right.square_under";
  QTest::mousePress(window(), Qt::LeftButton, {}, at(g, 5, 5));
  QTest::mouseMove(window(), at(g, 30, 80));
  EXPECT_EQ(g->Selection(), 13) << "drag.follows";
  QTest::mouseMove(window(), at(g, 200, 150));
  EXPECT_EQ(g->Selection(), 15) << "drag.clamped_outside";
  QTest::mouseRelease(window(), Qt::LeftButton, {}, at(g, 200, 150));
  EXPECT_EQ(clicks, (std::vector<std::string>{"LEFT", "RIGHT", "LEFT"}));
}

// A grid smaller than its cell count has cells of no size (and shrinks to no width, so only a
// press the toolkit routes to it anyway reaches it): presses and drags select nothing and the
// process goes on.
TEST_F(ColourGrid, TinyGridClickedSafely) {
  auto* g = add<TZRNColorGrid>(10, 10, 3, 3);
  ASSERT_EQ(g->cell_width(), 0);
  EXPECT_EQ(g->SQUAREFROMPOS(1, 1), -1);
  int clicks = 0;
  g->OnClick = [&](TComponent*) { ++clicks; };
  g->MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
  g->MouseMove(ssLeft, 2, 2);
  g->MouseUp(TMouseButton::mbLeft, 0, 2, 2);
  EXPECT_EQ(g->Selection(), -1);
  EXPECT_EQ(clicks, 1);
  g->SETGRIDORDERING(TGridOrdering::go1x16);
  g->MouseDown(TMouseButton::mbRight, ssRight, 0, 0);
  EXPECT_EQ(g->Selection(), -1) << "reordered.still_no_cells";
}

// Each square: a button-face outline, a sunken frame (shadow top-left, highlight bottom-right),
// then its colour; the focused grid draws a dotted frame on the selected square only.
TEST_F(ColourGrid, SquarePixels) {
  auto* g = add<TZRNColorGrid>(10, 10, 100, 100);
  const QImage img = image(g);
  const TColor face = ColorToRGB(clBtnFace), shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight);
  const struct {
    const char* label;
    int x, y;
    TColor expected;
  } probes[] = {
      {"outline", 0, 0, face},           {"frame.top", 5, 1, shadow},
      {"frame.left", 1, 5, shadow},      {"frame.bottom", 5, 23, light},
      {"frame.right", 23, 5, light},     {"fill.black", 12, 12, 0x000000},
      {"fill.red", 25 + 12, 50 + 12, 0x0000FF}, {"fill.white", 75 + 12, 75 + 12, 0xFFFFFF},
      {"fill.edge", 2, 2, 0x000000},     {"fill.far_edge", 22, 22, 0x000000},
  };
  for (const auto& p : probes) EXPECT_EQ(pixel_of(img, p.x, p.y), p.expected) << p.label;
}

}  // namespace
}  // namespace zrn::test
