// The drawing layer, shapes, colours and text helpers, drawn into surfaces and probed in
// memory: the state stack, gradient stops, sub-paths, fonts, backing scales, size caps, and
// the calls cairo would refuse for good.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/draw/fx_context.h"
#include "ext-audio-elements/draw/fx_surface.h"
#include "ext-audio-elements/shapes/fx_colors.h"
#include "ext-audio-elements/shapes/fx_shapes.h"
#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

// A surface with a context over it, and its pixels.
class Canvas {
 public:
  Canvas(int w, int h, bool opaque = true) : m_surface(FxSurfaceCreate(opaque, w, h)) {
    c = FxContextForSurface(m_surface);
  }
  ~Canvas() {
    FxContextFree(c);
    FxSurfaceFree(m_surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Rgb at(int x, int y) {
    cairo_surface_flush(m_surface->image);
    const unsigned char* row = cairo_image_surface_get_data(m_surface->image) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface->image);
    uint32_t px;
    std::memcpy(&px, row + 4 * static_cast<size_t>(x), 4);
    return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255),
            static_cast<int>(px & 255)};
  }
  TFxSurface* surface() const { return m_surface; }

  TFxContext* c = nullptr;

 private:
  TFxSurface* m_surface;
};

const Rgb kBlack = {0, 0, 0};

// fx_round rounds halves to the even integer, as every renderer expects.
TEST(FxDrawing, RoundingHalvesToEven) {
  struct Row {
    double in;
    int32_t out;
  } rows[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.6, 1}, {-0.4, 0}, {1e300, 2147483647}};
  for (const Row& r : rows) EXPECT_EQ(fx_round(r.in), r.out) << r.in;
}

// A 17th save is ignored and the matching restore pops the 16th level; restores below the
// bottom change nothing.
TEST(FxDrawing, StateStackDepth) {
  Canvas k(4, 4);
  for (int level = 1; level <= 17; ++level) {
    FxSetFontSize(k.c, level);
    FxSave(k.c);
  }
  EXPECT_EQ(k.c->depth, 16);
  FxSetFontSize(k.c, 99);
  FxRestore(k.c);
  EXPECT_EQ(k.c->depth, 15);
  EXPECT_EQ(k.c->font.size, 16);
  for (int i = 0; i < 20; ++i) FxRestore(k.c);
  EXPECT_EQ(k.c->depth, 0);
  EXPECT_EQ(k.c->font.size, 1);
  EXPECT_TRUE(FxContextHealthy(k.c));
}

// At most eight stops; a gradient with one stop paints flat, one without stops paints nothing.
TEST(FxDrawing, GradientStops) {
  TFxGradient* g = FxLinearGradient(0, 0, 0, 10);
  for (int i = 0; i < 9; ++i) FxAddStop(g, i / 8.0, 1, 0, 0, 1);
  EXPECT_EQ(g->stop_count, 8);
  FxFreeGradient(g);

  Canvas k(20, 20);
  TFxGradient* one = FxLinearGradient(0, 0, 0, 20);
  FxAddStopArgb(one, FxOpaque(FxRgb(10, 200, 30)), 0.3);
  FxSetSourceGradient(k.c, one);
  FxFreeGradient(one);
  FxRect(k.c, 0, 0, 10, 20);
  FxFill(k.c);
  EXPECT_EQ(k.at(2, 1), (Rgb{10, 200, 30}));
  EXPECT_EQ(k.at(2, 18), (Rgb{10, 200, 30}));
  TFxGradient* none = FxLinearGradient(0, 0, 0, 20);
  FxSetSourceGradient(k.c, none);
  FxFreeGradient(none);
  FxRect(k.c, 10, 0, 10, 20);
  FxFill(k.c);
  EXPECT_EQ(k.at(15, 10), kBlack);
}

// A line right after a new sub-path starts that sub-path instead of joining the last point.
TEST(FxDrawing, LineToAfterNewSubPathMoves) {
  Canvas k(40, 40);
  FxSetRgb(k.c, FxRgb(255, 255, 255));
  FxSetLineWidth(k.c, 2);
  FxMoveTo(k.c, 2, 20);
  FxNewSubPath(k.c);
  FxLineTo(k.c, 38, 20);
  FxLineTo(k.c, 38, 38);
  FxStroke(k.c);
  EXPECT_EQ(k.at(20, 20), kBlack);
  EXPECT_EQ(k.at(38, 30), (Rgb{255, 255, 255}));
}

// Text takes the solid paint's colour, and is black under a gradient paint.
TEST(FxDrawing, TextColours) {
  for (bool gradient : {false, true}) {
    Canvas k(60, 40);
    FxFillRect(k.c, FxOpaque(FxRgb(255, 255, 255)), 0, 0, 60, 40);
    FxFont(k.c, "Sans", true, false, 30);
    if (gradient) {
      TFxGradient* g = FxLinearGradient(0, 0, 60, 0);
      FxAddStopArgb(g, FxOpaque(FxRgb(255, 0, 0)), 0);
      FxAddStopArgb(g, FxOpaque(FxRgb(255, 0, 0)), 1);
      FxSetSourceGradient(k.c, g);
      FxFreeGradient(g);
    } else {
      FxSetRgb(k.c, FxRgb(255, 0, 0));
    }
    FxMoveTo(k.c, 5, 32);
    FxShowText(k.c, "MW");
    EXPECT_GT(k.c->x, 5 + 30);  // the current point moved by the text's width
    int red = 0, black = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const Rgb p = k.at(x, y);
        red += p == Rgb{255, 0, 0};
        black += p == kBlack;
      }
    }
    EXPECT_EQ(red > 0, !gradient);
    EXPECT_EQ(black > 0, gradient);
  }
}

// Families map by their lower-case form onto the installed faces; others pass unchanged.
TEST(FxDrawing, FontFamilies) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {{"", "Liberation Sans"},        {"SANS-SERIF", "Liberation Sans"},
              {"Sans", "Liberation Sans"},     {"arial", "Liberation Sans"},
              {"Times New Roman", "Liberation Serif"}, {"Arial Black", "Arial Black"}};
  for (const Row& r : rows) EXPECT_EQ(FxMapFontName(r.in), r.out) << r.in;
  Canvas k(10, 10);
  FxFont(k.c, "Arial", false, false, 20);
  const FxFontExtentsResult e = FxFontExtents(k.c);
  EXPECT_GT(e.ascent, 10);
  EXPECT_DOUBLE_EQ(e.height, e.ascent + e.descent);
  EXPECT_EQ(FxTextWidth(k.c, ""), 0);
  EXPECT_GT(FxTextWidth(k.c, "WW"), FxTextWidth(k.c, "W"));
}

// Text that is not UTF-8 is read as Mac Roman; valid UTF-8 stays as it is.
TEST(FxDrawing, DisplayText) {
  EXPECT_EQ(FxDisplayText("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(FxDisplayText("caf\x8e"), "caf\xc3\xa9");
  EXPECT_EQ(FxDisplayText("\xa5"), "\xe2\x80\xa2");
}

// The ellipsis keeps whole UTF-8 characters and fits the width.
TEST(FxDrawing, EllipsisKeepsCharacters) {
  Canvas k(10, 10);
  FxFont(k.c, "Sans", false, false, 12);
  const std::string text = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  EXPECT_EQ(FxEllipsis(k.c, text, 1000), text);
  const double width = FxTextWidth(k.c, "\xc3\xa9\xc3\xa9...") + 0.5;
  EXPECT_EQ(FxEllipsis(k.c, text, width), "\xc3\xa9\xc3\xa9...");
  EXPECT_EQ(FxEllipsis(k.c, text, 1), "...");
}

// Pixels follow the backing scale in 1..4; other scales count as 1.
TEST(FxDrawing, BackingScale) {
  struct Row {
    double scale;
    int w, h;
  } rows[] = {{2, 200, 100}, {6, 100, 50}, {0, 100, 50}, {1.5, 150, 75}};
  ScratchDir dir;
  for (const Row& r : rows) {
    FxBackingScale = r.scale;
    TFxSurface* s = FxSurfaceCreate(true, 100, 50);
    FxBackingScale = 1;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(s->image), r.w) << r.scale;
    const std::string path = dir.file("scaled.png");
    ASSERT_EQ(FxSurfaceWritePng(s, path.c_str()), 0);
    const Png p(path);
    EXPECT_EQ(p.width(), r.w) << r.scale;
    EXPECT_EQ(p.height(), r.h) << r.scale;
    FxSurfaceFree(s);
  }
}

// Sizes are checked in 64 bits before anything is allocated.
TEST(FxDrawing, SurfaceCaps) {
  EXPECT_EQ(FxSurfaceCreate(true, 30000, 30000), nullptr);
  EXPECT_EQ(FxSurfaceCreate(false, 2147483647, 2147483647), nullptr);
  FxBackingScale = 4;
  EXPECT_EQ(FxSurfaceCreate(true, 5000, 10), nullptr);  // 20000 pixels wide
  FxBackingScale = 1;
  TFxSurface* s = FxSurfaceCreate(true, 5000, 10);
  EXPECT_NE(s, nullptr);
  FxSurfaceFree(s);
  EXPECT_EQ(FxSurfaceWritePng(nullptr, "x.png"), 1);
}

// Zero scales, negative and non-finite radii and coordinates are skipped before cairo sees
// them, so the context keeps drawing.
TEST(FxDrawing, RefusedValuesKeepTheContext) {
  Canvas k(20, 20);
  FxScale(k.c, 0, 0);
  FxArc(k.c, 10, 10, -5, 0, 1);
  FxMoveTo(k.c, std::numeric_limits<double>::quiet_NaN(), 3);
  TFxGradient* g = FxRadialGradient(5, 5, -3, 5, 5, -1);
  FxAddStopArgb(g, FxOpaque(FxRgb(1, 2, 3)), 0);
  FxAddStopArgb(g, FxOpaque(FxRgb(1, 2, 3)), 1);
  FxEllipsePath(k.c, 0, 0, 20, 20);
  FxSetSourceGradient(k.c, g);
  FxFreeGradient(g);
  FxFill(k.c);
  FxEllipsePath(k.c, 0, 0, -4, 10);
  FxFillRect(k.c, FxOpaque(FxRgb(9, 99, 199)), 0, 0, 20, 20);
  EXPECT_TRUE(FxContextHealthy(k.c));
  EXPECT_EQ(k.at(10, 10), (Rgb{9, 99, 199}));
}

// Rounded rectangles: a radius above half the height makes a stadium, a negative one a plain
// rectangle.
TEST(FxDrawing, RoundRectRadii) {
  Canvas k(40, 20);
  FxRoundRectPath(k.c, 0, 0, 40, 20, 50);
  FxSetRgb(k.c, FxRgb(255, 255, 255));
  FxFill(k.c);
  EXPECT_EQ(k.at(1, 1), kBlack);
  EXPECT_EQ(k.at(10, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(k.at(0, 10), (Rgb{255, 255, 255}));
  Canvas plain(40, 20);
  FxRoundRectPath(plain.c, 0, 0, 40, 20, -3);
  FxSetRgb(plain.c, FxRgb(255, 255, 255));
  FxFill(plain.c);
  EXPECT_EQ(plain.at(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(plain.at(39, 19), (Rgb{255, 255, 255}));
}

// A dial face of radius 5 is one flat disc; from 6 on it carries the brushed strokes.
TEST(FxDrawing, DialFace) {
  const uint32_t base = FxRgb(200, 100, 50);
  const Rgb flat = {static_cast<int>(FxRed(FxShade(base, 200))),
                    static_cast<int>(FxGreen(FxShade(base, 200))),
                    static_cast<int>(FxBlue(FxShade(base, 200)))};
  Canvas small(12, 12);
  FxDialFace(small.c, 6, 6, 5, base, 100, 200);
  EXPECT_EQ(small.at(4, 6), flat);
  EXPECT_EQ(small.at(8, 4), flat);
  Canvas big(40, 40);
  FxDialFace(big.c, 20, 20, 16, base, 100, 200);
  int differing = 0;
  for (int x = 8; x < 32; ++x) differing += big.at(x, 14) != big.at(x, 26);
  EXPECT_GT(differing, 0);
}

// A surface used as paint covers only its own rectangle at its offset; drawing a surface puts
// it at its size in points whatever its backing scale.
TEST(FxDrawing, SurfacePaint) {
  FxBackingScale = 2;
  TFxSurface* tile = FxSurfaceCreate(false, 6, 6);
  FxBackingScale = 1;
  ASSERT_NE(tile, nullptr);
  TFxContext* t = FxContextForSurface(tile);
  FxFillRect(t, FxOpaque(FxRgb(250, 10, 20)), 0, 0, 6, 6);
  FxContextFree(t);

  Canvas k(20, 20);
  FxSetSourceSurface(k.c, tile, 5, 5);
  FxRect(k.c, 0, 0, 20, 20);
  FxFill(k.c);
  EXPECT_EQ(k.at(5, 5), (Rgb{250, 10, 20}));
  EXPECT_EQ(k.at(10, 10), (Rgb{250, 10, 20}));
  EXPECT_EQ(k.at(11, 11), kBlack);
  EXPECT_EQ(k.at(4, 4), kBlack);
  FxSurfaceDraw(k.c->target, tile, 12, 0);
  EXPECT_EQ(k.at(17, 5), (Rgb{250, 10, 20}));
  EXPECT_EQ(k.at(18, 6), kBlack);
  FxSurfaceFree(tile);
}

// Colour helpers and tables: packed and paint colours, shading, GOLD as a skin and as a lamp.
TEST(FxDrawing, Colours) {
  EXPECT_EQ(FxRgb(1, 2, 3), 0x030201u);
  EXPECT_EQ(FxWithAlpha(20, FxRgb(1, 2, 3)), 0x14010203u);
  EXPECT_EQ(FxShade(FxRgb(255, 100, 10), 128), FxRgb(128, 50, 5));
  EXPECT_EQ(FxDim(FxRgb(255, 168, 30)), FxRgb(59, 41, 14));
  EXPECT_EQ(FxLedColor("GOLD", 0), FxRgb(255, 168, 30));
  EXPECT_EQ(FxSkin("GOLD").base, FxRgb(255, 208, 130));
  EXPECT_EQ(FxSkin("GREY").lo, 70);
  EXPECT_EQ(FxSkin("PURPLE").hi, 226);
  EXPECT_TRUE(FxIsLedColor("WHITE"));
  EXPECT_FALSE(FxIsLedColor("BLACK"));
  EXPECT_EQ(FxLedColor("BLACK", 7), 7u);
}

}  // namespace
}  // namespace zrn::fx::test
