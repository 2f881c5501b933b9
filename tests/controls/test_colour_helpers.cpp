// The shared colour rules: mixing truncates each channel toward zero, brightness weights, the
// surface walk from the parent up to the form, and the rounded fill.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controls/colour_helpers.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

struct MixRow {
  const char* label;
  TColor a, b;
  int percent;
  TColor expected;
};

// Each channel moves on its own; the step truncates toward zero in both directions.
TEST(ColourHelpers, MixTable) {
  const MixRow rows[] = {
      {"mix.toward_black_truncates_up", 0xECECEC, clBlack, 9, 0xD7D7D7},     // 236 - 21.24 -> 215
      {"mix.toward_white_truncates_down", 0x202020, clWhite, 22, 0x515151},  // 32 + 49.06 -> 81
      {"mix.zero_percent", 0x123456, clWhite, 0, 0x123456},
      {"mix.full_percent", 0x123456, 0xABCDEF, 100, 0xABCDEF},
      {"mix.channels_apart", rgb_colour(200, 0, 100), rgb_colour(0, 200, 100), 50, rgb_colour(100, 100, 100)},
      {"mix.negative_step_toward_zero", rgb_colour(10, 0, 0), rgb_colour(0, 0, 0), 15, rgb_colour(9, 0, 0)},
      {"mix.system_colours_resolved", clBtnFace, clWindowText, 55, rgb_colour(107, 107, 107)},
      {"mix.out_of_range_clamped", rgb_colour(200, 10, 0), clWhite, 300, rgb_colour(255, 255, 255)},
  };
  for (const MixRow& r : rows) EXPECT_EQ(ZRNMIX(r.a, r.b, r.percent), r.expected) << r.label;
}

TEST(ColourHelpers, LumTable) {
  const struct {
    const char* label;
    TColor colour;
    int expected;
  } rows[] = {
      {"lum.white", clWhite, 255},
      {"lum.black", clBlack, 0},
      {"lum.red", rgb_colour(255, 0, 0), 76},     // 76.245
      {"lum.green", rgb_colour(0, 255, 0), 149},  // 149.685
      {"lum.blue", rgb_colour(0, 0, 255), 29},    // 29.07
      {"lum.threshold_grey", rgb_colour(110, 110, 110), 110},
      {"lum.accent", ZRNACCENT(), 100},  // 0 + 71.614 + 29.07
      {"lum.system_form", clForm, 236},
  };
  for (const auto& r : rows) EXPECT_EQ(ZRNLUM(r.colour), r.expected) << r.label;
  EXPECT_EQ(ZRNACCENT(), 0xFF7A00);
  EXPECT_FALSE(is_dark_surface(rgb_colour(110, 110, 110)));
  EXPECT_TRUE(is_dark_surface(rgb_colour(109, 109, 109)));
}

// -1 (a named style's "no colour") and system colours outside the table resolve to the window
// text colour and count as automatic, so no class draws them as an accidental colour.
TEST(ColourHelpers, UndefinedColours) {
  const struct {
    const char* label;
    TColor colour;
    TColor rgb;
    bool automatic;
  } rows[] = {
      {"undefined.minus_one", -1, 0x000000, true},
      {"undefined.index_past_table", static_cast<TColor>(0x80000020), 0x000000, true},
      {"undefined.high_index_bits", static_cast<TColor>(0x80000105), 0x000000, true},
      {"defined.last_system_colour", clForm, 0xECECEC, false},
      {"defined.window", clWindow, 0xFFFFFF, false},
      {"defined.default", clDefault, 0xFFFFFF, true},
      {"defined.none", clNone, 0xFFFFFF, true},
      {"defined.rgb", 0x123456, 0x123456, false},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ColorToRGB(r.colour), r.rgb) << r.label;
    EXPECT_EQ(is_automatic_colour(r.colour), r.automatic) << r.label;
  }
  EXPECT_EQ(ZRNMIX(-1, clWhite, 50), 0x7F7F7F) << "undefined.mixes_as_text_colour";
}

// The first explicit colour from the parent up wins; default, button face, form and none let the
// walk go on; the form ends it; nothing found means the form colour.
TEST(ColourHelpers, ParentRgbWalk) {
  ui_app();
  TForm form(nullptr);
  auto* panel = new TCustomControl(&form);
  panel->SetParent(&form);
  auto* inner = new TCustomControl(&form);
  inner->SetParent(panel);
  auto* leaf = new TCustomControl(&form);
  leaf->SetParent(inner);

  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xECECEC) << "walk.nothing_explicit_gives_form_colour";
  form.SetColor(0x202020);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0x202020) << "walk.form_colour_counts";
  panel->SetColor(clWindow);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xFFFFFF) << "walk.system_colour_is_explicit";
  inner->SetColor(clBtnFace);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xFFFFFF) << "walk.button_face_passes";
  inner->SetColor(0x0000FF);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0x0000FF) << "walk.nearest_wins";
  inner->ParentColor = true;
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xFFFFFF) << "walk.parent_colour_shows_the_parent";
  leaf->SetColor(0x00FF00);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xFFFFFF) << "walk.own_colour_ignored";
  form.SetColor(clForm);
  panel->SetColor(clNone);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xECECEC) << "walk.none_passes";
  panel->SetColor(-1);
  EXPECT_EQ(ZRNPARENTRGB(leaf), 0xECECEC) << "walk.minus_one_passes";

  TCustomControl orphan(nullptr);
  EXPECT_EQ(ZRNPARENTRGB(&orphan), 0xECECEC) << "walk.no_parent";
}

// A radius below 1 fills the whole rectangle; from 1 on the corners stay untouched and the outline
// is the fill colour.
TEST(ColourHelpers, RoundFill) {
  ui_app();
  for (int radius : {0, 3}) {
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      TCanvas canvas(&painter);
      ZRNROUNDFILL(canvas, Rect(0, 0, 20, 12), radius, rgb_colour(0, 0, 255));
    }
    const TColor corner = radius < 1 ? rgb_colour(0, 0, 255) : clWhite;
    EXPECT_EQ(pixel_of(image, 0, 0), corner) << "roundfill.corner radius " << radius;
    EXPECT_EQ(pixel_of(image, 19, 11), corner) << "roundfill.corner radius " << radius;
    EXPECT_EQ(pixel_of(image, 10, 0), rgb_colour(0, 0, 255)) << "roundfill.edge radius " << radius;
    EXPECT_EQ(pixel_of(image, 0, 6), rgb_colour(0, 0, 255)) << "roundfill.edge radius " << radius;
    EXPECT_EQ(pixel_of(image, 10, 6), rgb_colour(0, 0, 255)) << "roundfill.inside radius " << radius;
  }
}

}  // namespace
}  // namespace zrn::test
