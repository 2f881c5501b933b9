// The drawn tab strip: centred and scrolling layouts, bringing the selected tab into view, the
// arrow buttons, clicks that choose a tab, the 64-tab limit, the clamping of the selection, and
// the page, header, selection, separator and arrow colours on white and black surfaces, plain
// and styled.
#include <QPainter>

#include "controls/colour_helpers.h"
#include "controls/flat_button.h"
#include "controls/progress_bar.h"
#include "controls/tab_strip.h"
#include "tests/controls/surface_fixture.h"

namespace zrn {

inline bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
inline std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

namespace test {
namespace {

struct Layout {
  TRect header;
  TMacTab::TabRects tabs{};
};

class TabStrip : public SurfaceFixture {
 protected:
  TZRNTab* strip(int w, const std::vector<std::string>& tabs) {
    auto* t = add<TZRNTab>(10, 10, w, 140);
    t->SETTABS(tabs);
    t->OnChange = [this](TComponent*) { ++changes; };
    return t;
  }
  static Layout layout(TMacTab* t) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TCanvas canvas(&painter);
    Layout l;
    t->LAYOUT(canvas, l.header, l.tabs);
    return l;
  }
  static int32_t full_width(TMacTab* t, const std::string& caption) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TCanvas canvas(&painter);
    canvas.Font = t->Font();
    return canvas.TextWidth(caption) + 26;
  }
  static void click(TMacTab* t, int x, int y) { t->MouseDown(TMouseButton::mbLeft, 0, x, y); }
  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("Tab " + std::to_string(i));
    return v;
  }

  int changes = 0;
};

// Tabs that leave 16 pixels of the width are centred, the header just as wide as they are.
TEST_F(TabStrip, CentredWhenTheyFit) {
  TZRNTab* t = strip(200, {"Alpha", "Beta"});
  const int32_t w1 = full_width(t, "Alpha"), w2 = full_width(t, "Beta");
  ASSERT_LE(w1 + w2, 184);
  const int32_t x = (200 - (w1 + w2)) / 2;
  const Layout l = layout(t);
  EXPECT_FALSE(t->arrows_shown());
  EXPECT_EQ(l.header, Rect(x, 0, x + w1 + w2, 24));
  EXPECT_EQ(l.tabs[0], Rect(x, 0, x + w1, 24));
  EXPECT_EQ(l.tabs[1], Rect(x + w1, 0, x + w1 + w2, 24));
}

// Too wide: the header starts at 8, the arrows take the right end, tabs that would cross into
// them are hidden; a selected tab out of view is scrolled in at the next layout.
TEST_F(TabStrip, ScrollingHeader) {
  TZRNTab* t = strip(150, numbered(8));
  Layout l = layout(t);
  ASSERT_TRUE(t->arrows_shown());
  EXPECT_EQ(t->left_arrow(), Rect(120, 1, 135, 22));
  EXPECT_EQ(t->right_arrow(), Rect(135, 1, 150, 22));
  EXPECT_EQ(l.tabs[0].Left, 8);
  EXPECT_EQ(l.header, Rect(8, 0, 117, 24)) << "scroll.header_ends_at_the_arrows";
  int shown = 0;
  for (int i = 0; i < 8; ++i) {
    if (l.tabs[i].Right <= l.tabs[i].Left) continue;
    ++shown;
    EXPECT_LE(l.tabs[i].Right, 117) << "scroll.tab " << i;
    if (i > 0) {
      EXPECT_EQ(l.tabs[i].Left, l.tabs[i - 1].Right) << "scroll.adjacent " << i;
    }
  }
  EXPECT_GE(shown, 1);
  EXPECT_LT(shown, 8);

  t->SETTABINDEX(7);
  l = layout(t);
  EXPECT_GT(t->first_visible(), 0) << "scroll.selection_brought_into_view";
  EXPECT_EQ(l.tabs[7].width(), full_width(t, "Tab 8")) << "scroll.selected_tab_whole";
  const int first = t->first_visible();
  layout(t);
  EXPECT_EQ(t->first_visible(), first) << "scroll.request_used_up";
  t->SETTABINDEX(0);
  layout(t);
  EXPECT_EQ(t->first_visible(), 0) << "scroll.back_to_a_tab_on_the_left";
}

// The left arrow works from the second visible tab on, the right one while the last tab is not
// wholly shown; otherwise a click on them changes nothing.
TEST_F(TabStrip, ArrowButtons) {
  TZRNTab* t = strip(150, numbered(8));
  layout(t);
  click(t, 125, 10);
  EXPECT_EQ(t->first_visible(), 0) << "arrows.left_disabled_at_start";
  int steps = 0;
  while (steps < 20) {
    const int before = t->first_visible();
    click(t, 140, 10);
    if (t->first_visible() == before) break;
    ++steps;
  }
  ASSERT_GT(steps, 0) << "arrows.right_scrolls";
  const Layout l = layout(t);
  EXPECT_EQ(l.tabs[7].width(), full_width(t, "Tab 8")) << "arrows.right_stops_once_the_last_tab_shows";
  click(t, 125, 10);
  EXPECT_EQ(t->first_visible(), steps - 1) << "arrows.left_scrolls_back";
  EXPECT_EQ(changes, 0) << "arrows.choose_no_tab";
  EXPECT_EQ(t->TabIndex(), 0);
}

// A click on another tab chooses it and reports the change; on the chosen tab, outside the tabs,
// with another button or on a disabled strip nothing happens.
TEST_F(TabStrip, ClicksChooseTabs) {
  TZRNTab* t = strip(220, {"A", "B", "C"});
  const Layout l = layout(t);
  click(t, l.tabs[1].Left + 2, 12);
  EXPECT_EQ(t->TabIndex(), 1);
  EXPECT_EQ(changes, 1) << "click.other_tab";
  click(t, l.tabs[1].Left + 2, 12);
  EXPECT_EQ(changes, 1) << "click.chosen_tab_again";
  click(t, l.tabs[2].Right, 12);
  click(t, l.tabs[2].Left + 2, 24);
  EXPECT_EQ(changes, 1) << "click.outside_right_and_bottom_edges";
  t->MouseDown(TMouseButton::mbRight, 0, l.tabs[2].Left + 2, 12);
  t->SetEnabled(false);
  click(t, l.tabs[2].Left + 2, 12);
  EXPECT_EQ(changes, 1) << "click.right_button_and_disabled";
  EXPECT_EQ(t->TabIndex(), 1);
}

// A real mouse press through the form's window reaches the strip.
TEST_F(TabStrip, MousePressThroughTheWindow) {
  TZRNTab* t = strip(220, {"A", "B", "C"});
  show();
  const Layout l = layout(t);
  QTest::mouseClick(window(), Qt::LeftButton, {}, at(t, l.tabs[2].Left + 3, 12));
  EXPECT_EQ(t->TabIndex(), 2);
  EXPECT_EQ(changes, 1);
}

// Only 64 tabs are laid out and hit: the 65th can be neither seen nor clicked.
TEST_F(TabStrip, SixtyFifthTabUnreachable) {
  TZRNTab* t = strip(300, numbered(65));
  t->SETTABINDEX(63);
  Layout l = layout(t);
  EXPECT_EQ(l.tabs[63].width(), full_width(t, "Tab 64"));
  for (int i = 0; i < 30; ++i) click(t, 290, 10);  // the right arrow
  l = layout(t);
  EXPECT_EQ(l.tabs[63].width(), full_width(t, "Tab 64")) << "limit.last_tab_is_the_64th";
  for (int x = 0; x < 300; x += 2) click(t, x, 12);
  EXPECT_LT(t->TabIndex(), 64) << "limit.no_click_reaches_the_65th";
  t->SETTABINDEX(64);
  EXPECT_EQ(t->TabIndex(), 64) << "limit.program_may_select_it";
  layout(t);  // and the layout copes
}

// The selection stays within the tabs; changing it by program or through the list raises no
// event.
TEST_F(TabStrip, SelectionClamping) {
  TZRNTab* t = strip(220, {"A", "B", "C"});
  const struct {
    const char* label;
    int32_t set, expected;
  } rows[] = {{"index.past_the_end", 10, 2}, {"index.below_none", -5, -1}, {"index.none", -1, -1}, {"index.inside", 1, 1}};
  for (const auto& r : rows) {
    t->SETTABINDEX(r.set);
    EXPECT_EQ(t->TabIndex(), r.expected) << r.label;
  }
  t->clear_tabs();
  EXPECT_EQ(t->TabIndex(), -1) << "list.cleared";
  t->add_tab("First");
  EXPECT_EQ(t->TabIndex(), 0) << "list.first_tab_selected";
  t->SETTABS({"X", "Y", "Z"});
  t->SETTABINDEX(2);
  t->SETTABS({"X"});
  EXPECT_EQ(t->TabIndex(), 0) << "list.shrunk";
  EXPECT_EQ(changes, 0);
}

// Regression: a control without a window was put below all its siblings, so a progress bar
// added onto a tab strip vanished under the page. Windowless controls stack in their order,
// below every windowed one, also when added to a shown form.
TEST_F(TabStrip, ControlsOnTheStrip) {
  form->SetColor(clWhite);
  TZRNTab* t = strip(220, {"A", "B"});
  auto* before = add<TZRNProgress>(20, 50, 100, 16);
  before->SETPOSITION(100);
  add<TZRNFlatBtn>(20, 100, 75, 25);
  add<TZRNProgress>(20, 100, 100, 16)->SETPOSITION(100);  // under the button, which has a window
  show();
  auto* after = add<TZRNProgress>(20, 75, 100, 16);
  after->SETPOSITION(100);
  QCoreApplication::processEvents();
  const QImage img = form->container_widget()->grab().toImage();
  EXPECT_EQ(pixel_of(img, 60, 58), 0xFF7A00) << "stack.added_before_show";
  EXPECT_EQ(pixel_of(img, 60, 83), 0xFF7A00) << "stack.added_to_a_shown_form";
  EXPECT_EQ(pixel_of(img, 23, 108), grey(233)) << "stack.windowed_button_stays_on_top";
  (void)t;
}

struct TabColours {
  TColor page, border, header, text, separator, disabled_arrow;
};

// Page 4 % (light) or 5 % (dark) toward the far end, border 12 % or 16 %, header 10 % or 14 %,
// text 88 % or 85 %, separators 22 % from the header toward the text, disabled arrows 65 % from
// the text toward the header; the chosen tab in the accent colour.
TEST_F(TabStrip, PixelsOnWhiteAndBlack) {
  const TabColours white{grey(245), grey(225), grey(230), grey(31), grey(187), grey(160)};
  const TabColours black{grey(12), grey(40), grey(35), grey(216), grey(74), grey(99)};
  for (const SurfaceCase& s : kWhiteAndBlack) {
    form->SetColor(s.colour);
    const TabColours& c = s.colour == clWhite ? white : black;
    const std::string l = s.label;
    TZRNTab* t = strip(220, {"Alpha", "Beta", "Gamma"});
    const Layout lay = layout(t);
    const QImage img = image(t);
    EXPECT_EQ(pixel_of(img, 110, 80), c.page) << l << ".page";
    EXPECT_EQ(pixel_of(img, 0, 80), c.border) << l << ".border";
    EXPECT_EQ(pixel_of(img, 1, 80), c.page) << l << ".inside_border";
    EXPECT_EQ(pixel_of(img, 110, 139), c.border) << l << ".bottom_border";
    EXPECT_EQ(pixel_of(img, 0, 12), s.colour) << l << ".round_page_corner";
    EXPECT_EQ(pixel_of(img, 2, 2), s.colour) << l << ".above_the_page";
    EXPECT_EQ(pixel_of(img, 0, 30), c.border) << l << ".page_starts_mid_header";
    EXPECT_EQ(pixel_of(img, lay.tabs[0].Left + 3, 12), 0xFF7A00) << l << ".chosen_tab";
    EXPECT_EQ(pixel_of(img, lay.tabs[1].Left + 3, 12), c.header) << l << ".header";
    EXPECT_EQ(pixel_of(img, lay.tabs[1].Left, 12), c.header) << l << ".no_separator_beside_the_chosen_tab";
    const int sx = lay.tabs[2].Left;
    EXPECT_EQ(pixel_of(img, sx, 6), c.separator) << l << ".separator_top";
    EXPECT_EQ(pixel_of(img, sx, 17), c.separator) << l << ".separator_bottom";
    EXPECT_EQ(pixel_of(img, sx, 5), c.header) << l << ".above_separator";
    EXPECT_EQ(pixel_of(img, sx, 18), c.header) << l << ".below_separator";
    // The strongest pixel of an unchosen caption reaches the text colour.
    int strongest = s.colour == clWhite ? 255 : 0;
    for (int y = 4; y < 20; ++y)
      for (int x = lay.tabs[1].Left + 8; x < lay.tabs[1].Right - 8; ++x) {
        const int v = qGray(img.pixel(x, y));
        strongest = s.colour == clWhite ? std::min(strongest, v) : std::max(strongest, v);
      }
    EXPECT_LE(std::abs(strongest - qGray(c.text & 0xFF, c.text & 0xFF, c.text & 0xFF)), 4) << l << ".text";

    // Arrows: the left one disabled at the start, the right one enabled; framed in the border
    // colour on the header colour.
    TZRNTab* narrow = strip(150, numbered(8));
    const QImage n = image(narrow);
    EXPECT_EQ(pixel_of(n, 128, 11), c.disabled_arrow) << l << ".left_arrow_disabled";
    EXPECT_EQ(pixel_of(n, 141, 11), c.text) << l << ".right_arrow_enabled";
    EXPECT_EQ(pixel_of(n, 120, 6), c.border) << l << ".arrow_frame";
    EXPECT_EQ(pixel_of(n, 149, 21), c.border) << l << ".arrow_frame_corner";
    EXPECT_EQ(pixel_of(n, 122, 3), c.header) << l << ".arrow_face";
    delete narrow;

    // No tabs: the page fills the whole strip.
    t->clear_tabs();
    const QImage empty = image(t);
    EXPECT_EQ(pixel_of(empty, 110, 0), c.border) << l << ".empty.top_border";
    EXPECT_EQ(pixel_of(empty, 110, 1), c.page) << l << ".empty.page";
    delete t;
  }
}

// Style colours replace the surface's: an automatic (clDefault, clNone or -1) background is the
// surface, an automatic text colour white or black by the background's brightness.
TEST_F(TabStrip, StyleColours) {
  form->SetColor(clWhite);
  const struct {
    const char* label;
    TColor background, text;
    TColor page, border, header, chosen;
  } rows[] = {
      {"style.both_minus_one", -1, -1, grey(255), grey(179), grey(220), grey(169)},
      {"style.default_and_none", clDefault, clNone, grey(255), grey(179), grey(220), grey(169)},
      {"style.navy_white_text", rgb_colour(0, 0, 128), -1, rgb_colour(0, 0, 128), rgb_colour(76, 76, 166),
       rgb_colour(35, 35, 145), rgb_colour(86, 86, 171)},
      {"style.explicit_text", clWhite, rgb_colour(255, 0, 0), grey(255), rgb_colour(255, 179, 179),
       rgb_colour(255, 220, 220), rgb_colour(255, 169, 169)},
  };
  for (const auto& r : rows) {
    TZRNTab* t = strip(220, {"Alpha", "Beta", "Gamma"});
    t->SETSTYLECOLORS(r.background, r.text);
    const Layout lay = layout(t);
    const QImage img = image(t);
    EXPECT_EQ(pixel_of(img, 110, 80), r.page) << r.label << ".page";
    EXPECT_EQ(pixel_of(img, 0, 80), r.border) << r.label << ".border";
    EXPECT_EQ(pixel_of(img, lay.tabs[1].Left + 3, 12), r.header) << r.label << ".header";
    EXPECT_EQ(pixel_of(img, lay.tabs[0].Left + 3, 12), r.chosen) << r.label << ".chosen";
    delete t;
  }
}

}  // namespace
}  // namespace test
}  // namespace zrn
