// The drawn status bar: background, top line, separators and text colours on white and black
// surfaces, the panel layout with its margins and its stop at a panel without width, font colours
// that give way to the derived one, docking at the bottom and the size grip.
#include "controls/colour_helpers.h"
#include "controls/status_bar.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

class StatusPaint : public SurfaceFixture {
 protected:
  TZRNStatus* status_bar(std::initializer_list<int32_t> widths) {
    auto* s = add<TZRNStatus>(0, 0, 0, 24);
    if (widths.size() > 0) s->SETSIMPLEPANEL(false);
    for (int32_t w : widths) s->Panels().ADD()->SETWIDTH(w);
    return s;
  }
  // The darkest and brightest pixels of a rectangle (where text is drawn).
  static std::pair<int, int> extremes(const QImage& img, int x0, int x1) {
    int lo = 255, hi = 0;
    for (int y = 3; y < 21; ++y)
      for (int x = x0; x < x1; ++x) {
        lo = std::min(lo, qGray(img.pixel(x, y)));
        hi = std::max(hi, qGray(img.pixel(x, y)));
      }
    return {lo, hi};
  }
};

// Background 4 % (light) or 6 % (dark) toward the far end, line 16 % or 18 %; the top edge is a
// line, each separator a line one pixel left of the next panel from y 5 to h - 5; the last panel
// has none.
TEST_F(StatusPaint, ColoursAndSeparatorsOnWhiteAndBlack) {
  for (const SurfaceCase& s : kWhiteAndBlack) {
    form->SetColor(s.colour);
    const bool white = s.colour == clWhite;
    const TColor background = white ? grey(245) : grey(15), line = white ? grey(215) : grey(45);
    TZRNStatus* bar = status_bar({80, 80, 80});
    ASSERT_EQ(bar->Width(), 320);
    const QImage img = image(bar);
    const std::string l = s.label;
    EXPECT_EQ(pixel_of(img, 0, 0), line) << l << ".top_line_start";
    EXPECT_EQ(pixel_of(img, 319, 0), line) << l << ".top_line_end";
    EXPECT_EQ(pixel_of(img, 5, 12), background) << l << ".background";
    EXPECT_EQ(pixel_of(img, 91, 5), line) << l << ".separator_top";
    EXPECT_EQ(pixel_of(img, 91, 19), line) << l << ".separator_bottom";
    EXPECT_EQ(pixel_of(img, 91, 4), background) << l << ".above_separator";
    EXPECT_EQ(pixel_of(img, 91, 20), background) << l << ".below_separator";
    EXPECT_EQ(pixel_of(img, 171, 12), line) << l << ".second_separator";
    EXPECT_EQ(pixel_of(img, 251, 12), background) << l << ".last_panel_takes_the_rest";
    EXPECT_EQ(pixel_of(img, 307, 12), background) << l << ".last_panel_has_none";
    delete bar;
  }
}

TEST(StatusBar, PanelLayout) {
  ui_app();
  TMacStatus bar(nullptr);
  bar.SETSIMPLEPANEL(false);
  for (int i = 0; i < 3; ++i) bar.Panels().ADD();
  auto spans = [&](int32_t width) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& s : bar.panel_layout(width)) out.emplace_back(s.left, s.width);
    return out;
  };
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(spans(200), (P{{12, 80}, {92, 80}, {172, 16}})) << "layout.last_takes_the_rest";
  EXPECT_EQ(spans(184), (P{{12, 80}, {92, 80}})) << "layout.last_without_room_is_dropped";
  bar.Panels().GETITEM(1)->SETWIDTH(0);
  EXPECT_EQ(spans(200), (P{{12, 80}})) << "layout.stops_at_no_width";
  bar.Panels().GETITEM(1)->SETWIDTH(INT32_MAX);
  EXPECT_EQ(spans(200), (P{{12, 80}, {92, INT32_MAX}})) << "layout.huge_width_no_overflow";
}

// A panel without width ends the row: the first panel and its separator, nothing after.
TEST_F(StatusPaint, ZeroWidthPanelStopsDrawing) {
  form->SetColor(clWhite);
  TZRNStatus* bar = status_bar({80, 0, 80});
  bar->Panels().GETITEM(2)->SETTEXT("WWWWWWWW");
  const QImage img = image(bar);
  EXPECT_EQ(pixel_of(img, 91, 12), grey(215)) << "stop.separator_after_first";
  EXPECT_EQ(extremes(img, 93, 318).first, 245) << "stop.nothing_after";
}

// clDefault, clWindowText, clBtnText and -1 give way to the derived text colour (78 % toward
// black on white, 80 % toward white on black); any other font colour is drawn as it is.
TEST_F(StatusPaint, TextColours) {
  for (const SurfaceCase& s : kWhiteAndBlack) {
    form->SetColor(s.colour);
    TZRNStatus* bar = status_bar({});
    bar->SETSIMPLETEXT("WWWWWWWW");
    auto image_with = [&](TColor c) {
      TFont f = bar->Font();
      f.Color = c;
      bar->SetFont(f);
      return image(bar);
    };
    const QImage derived = image_with(clWindowText);
    for (TColor c : {clDefault, clBtnText, TColor{-1}, static_cast<TColor>(0x80000077)})
      EXPECT_EQ(image_with(c), derived) << s.label << ".derived colour " << std::hex << c;
    // The strongest text pixel reaches the derived colour.
    const auto [lo, hi] = extremes(derived, 12, 120);
    if (s.colour == clWhite) EXPECT_LE(std::abs(lo - 57), 3) << s.label << ".derived_text";
    else EXPECT_LE(std::abs(hi - 204), 3) << s.label << ".derived_text";
    const QImage red = image_with(rgb_colour(255, 0, 0));
    int best = 1 << 30;
    for (int y = 3; y < 21; ++y)
      for (int x = 12; x < 120; ++x) {
        const QColor q = red.pixelColor(x, y);
        best = std::min(best, std::abs(q.red() - 255) + q.green() + q.blue());
      }
    EXPECT_LT(best, 40) << s.label << ".explicit_red";
    delete bar;
  }
}

// Simple mode draws its text, panel mode its panels; right and centred panels place their texts.
TEST_F(StatusPaint, SimpleAndPanelTexts) {
  form->SetColor(clWhite);
  TZRNStatus* bar = status_bar({});
  bar->SETSIMPLETEXT("Ready");
  const QImage simple = image(bar);
  EXPECT_LT(extremes(simple, 12, 80).first, 150) << "simple.text_drawn";
  bar->SETSIMPLEPANEL(false);
  EXPECT_EQ(image(bar), simple) << "panels.none_falls_back_to_the_simple_text";

  TMacStatusPanel* right = bar->Panels().ADD();
  right->SETWIDTH(200);
  right->SETTEXT("I");
  right->SETALIGNMENT(TAlignment::taRightJustify);
  bar->Panels().ADD();
  const QImage img = image(bar);
  EXPECT_EQ(extremes(img, 14, 150).first, 245) << "panels.right_aligned_leaves_the_left";
  EXPECT_LT(extremes(img, 190, 208).first, 150) << "panels.right_aligned_text_at_the_right";
}

// Docked along the bottom of its parent at full width, following size changes; the size grip
// follows whether the owner form can be resized.
TEST_F(StatusPaint, DockingAndSizeGrip) {
  TZRNStatus* bar = status_bar({});
  EXPECT_EQ(bar->Top(), 240 - 24);
  EXPECT_EQ(bar->Width(), 320);
  bar->SetBounds(5, 5, 50, 30);
  EXPECT_EQ(bar->Left(), 0) << "dock.left";
  EXPECT_EQ(bar->Width(), 320) << "dock.width";
  EXPECT_EQ(bar->Top(), 240 - 30) << "dock.height_is_kept";
  show();
  form->SetBounds(form->Left(), form->Top(), 400, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->Width(), 400) << "dock.follows_resize";
  EXPECT_EQ(bar->Top(), 300 - 30) << "dock.follows_resize";

  const struct {
    const char* label;
    TBorderStyle border;
    bool grip;
  } rows[] = {{"grip.sizeable", TBorderStyle::bsSizeable, true},
              {"grip.size_tool_window", TBorderStyle::bsSizeToolWin, true},
              {"grip.single", TBorderStyle::bsSingle, false},
              {"grip.dialog", TBorderStyle::bsDialog, false}};
  for (const auto& r : rows) {
    TForm owner(nullptr);
    owner.SetBorderStyle(r.border);
    TZRNStatus s(&owner);
    EXPECT_EQ(s.SizeGrip, r.grip) << r.label;
  }
  TComponent not_a_form(nullptr);
  TZRNStatus s(&not_a_form);
  EXPECT_FALSE(s.SizeGrip) << "grip.owner_not_a_form";
}

}  // namespace
}  // namespace zrn::test
