// The renderers of the bar graph, seven-segment display, counter, slider, knob, power button,
// switch, key and jack, read back from FxRenderPng: one table row per pixel, at the colours and
// positions the geometry gives (flat fills exactly, gradients within a small tolerance).
#include <gtest/gtest.h>

#include <string>

#include "ext-audio-elements/render/fx_render.h"
#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

enum Type { kSlider = 1, kBar = 2, kKnob = 3, kSeg = 4, kPower = 5, kSwitch = 6, kKey = 7,
            kCounter = 8, kJack = 11 };

struct Row {
  const char* label;
  int type;
  const char* params;
  int value, w, h;
  int x, y;
  Rgb color;
  int tolerance;
};

const Row kRows[] = {
    // BARGRAPH FLAT, 300 x 40: segments 12 wide, 2 apart, from x = 6.
    {"bar.flat.v50_lit_9", kBar, "FLAT", 50, 300, 40, 132, 20, {45, 205, 95}, 0},
    {"bar.flat.v50_dim_10", kBar, "FLAT", 50, 300, 40, 146, 20, {17, 49, 27}, 0},
    {"bar.flat.v50_dim_amber", kBar, "FLAT", 50, 300, 40, 180, 20, {56, 45, 15}, 0},
    {"bar.flat.v100_amber", kBar, "FLAT", 100, 300, 40, 180, 20, {240, 185, 35}, 0},
    {"bar.flat.v100_red", kBar, "FLAT", 100, 300, 40, 244, 20, {235, 45, 30}, 0},
    {"bar.flat.v3_one_lit", kBar, "FLAT", 3, 300, 40, 12, 20, {45, 205, 95}, 0},
    {"bar.flat.v3_second_dim", kBar, "FLAT", 3, 300, 40, 26, 20, {17, 49, 27}, 0},
    {"bar.flat.v2_none_lit", kBar, "FLAT", 2, 300, 40, 12, 20, {17, 49, 27}, 0},
    {"bar.flat.gap", kBar, "FLAT", 100, 300, 40, 18, 20, {16, 18, 20}, 0},
    {"bar.flat.too_narrow", kBar, "FLAT", 100, 69, 40, 10, 20, {16, 18, 20}, 0},
    {"bar.flat.vertical_bottom_first", kBar, "FLAT|VERT", 5, 40, 300, 20, 288, {45, 205, 95}, 0},
    {"bar.flat.vertical_second_dim", kBar, "FLAT|VERT", 5, 40, 300, 20, 274, {17, 49, 27}, 0},
    // BARGRAPH lamps, 300 x 40: cells of 17, radius 6, centres (16 + 17 i, 20).
    {"bar.lamp.blue_first", kBar, "BLUE", 100, 300, 40, 20, 21, {60, 150, 235}, 0},
    {"bar.lamp.blue_last", kBar, "BLUE", 100, 300, 40, 275, 21, {60, 150, 235}, 0},
    {"bar.lamp.blue_unlit", kBar, "BLUE", 0, 300, 40, 20, 21, {20, 38, 55}, 0},
    {"bar.lamp.amber_11th", kBar, "", 100, 300, 40, 190, 21, {255, 168, 30}, 0},
    {"bar.lamp.red_16th", kBar, "", 100, 300, 40, 275, 21, {235, 55, 42}, 0},
    {"bar.lamp.green_unlit", kBar, "", 0, 300, 40, 20, 21, {17, 50, 26}, 0},
    {"bar.lamp.panel", kBar, "", 0, 300, 40, 100, 4, {11, 13, 15}, 0},
    {"bar.lamp.background", kBar, "", 0, 300, 40, 1, 1, {18, 20, 22}, 0},
    {"bar.lamp.emboss_background", kBar, "EMBOSS", 0, 300, 40, 1, 1, {240, 240, 240}, 0},
    // SEVENSEG, one digit in 60 x 80: segments 5 thick; top segment around (29, 10), bottom (29, 69).
    {"seg.lit_top", kSeg, "", 8, 60, 80, 29, 10, {255, 116, 98}, 2},
    {"seg.unlit_bottom_of_7", kSeg, "", 7, 60, 80, 29, 69, {46, 20, 16}, 0},
    {"seg.lit_bottom_of_8", kSeg, "", 8, 60, 80, 29, 69, {255, 116, 98}, 2},
    {"seg.green", kSeg, "GREEN", 8, 60, 80, 29, 10, {98, 221, 131}, 2},
    {"seg.background", kSeg, "", 8, 60, 80, 2, 2, {12, 14, 12}, 0},
    {"seg.three_digits_first_is_1", kSeg, "", 100, 150, 80, 20, 10, {46, 20, 16}, 0},
    // COUNTER 150 x 50 at 0: window from 7, drums 41 wide from x = 10.
    {"counter.window", kCounter, "", 0, 150, 50, 8, 30, {10, 10, 11}, 0},
    {"counter.drum_lower_half", kCounter, "", 0, 150, 50, 10, 25, {43, 43, 46}, 2},
    {"counter.body", kCounter, "", 0, 150, 50, 75, 3, {129, 131, 137}, 2},
    // SLIDER FLAT, 200 x 40 (track 6 thick at y = 17) and 40 x 200.
    {"slider.flat.track", kSlider, "FLAT", 0, 200, 40, 150, 19, {28, 28, 32}, 0},
    {"slider.flat.fill", kSlider, "FLAT", 100, 200, 40, 150, 19, {70, 150, 235}, 0},
    {"slider.flat.media_fill", kSlider, "FLAT|MEDIA|song.wav", 100, 200, 40, 150, 19, {40, 175, 95}, 0},
    {"slider.flat.no_grip_at_end_v0", kSlider, "FLAT", 0, 200, 40, 190, 9, {24, 26, 32}, 0},
    {"slider.flat.grip_at_end_v100", kSlider, "FLAT", 100, 200, 40, 190, 9, {231, 233, 237}, 3},
    {"slider.flat.grip_at_start_v0", kSlider, "FLAT", 0, 200, 40, 10, 9, {231, 233, 237}, 3},
    {"slider.flat.vertical_fill", kSlider, "FLAT|VERT", 50, 40, 200, 19, 150, {70, 150, 235}, 0},
    {"slider.flat.vertical_track", kSlider, "FLAT|VERT", 50, 40, 200, 19, 50, {28, 28, 32}, 0},
    // Metal SLIDER 200 x 60: ticks at x = 12 + 17.6 i, groove at y = 28.
    {"slider.metal.light_tick", kSlider, "", 100, 200, 60, 100, 15, {132, 134, 138}, 0},
    {"slider.metal.dark_tick_on_emboss", kSlider, "EMBOSS", 100, 200, 60, 100, 15, {64, 66, 70}, 0},
    {"slider.metal.groove", kSlider, "", 100, 200, 60, 60, 30, {9, 9, 11}, 0},
    {"slider.metal.background", kSlider, "", 100, 200, 60, 1, 1, {46, 48, 52}, 0},
    // KNOB 100 x 100: radius 38, pointer dot 0.8 x 31 from the centre.
    {"knob.pointer_top_at_50", kKnob, "", 50, 100, 100, 50, 25, {35, 230, 215}, 0},
    {"knob.pointer_lower_left_at_0", kKnob, "", 0, 100, 100, 32, 68, {35, 230, 215}, 0},
    {"knob.pointer_lower_right_at_100", kKnob, "", 100, 100, 100, 68, 68, {35, 230, 215}, 0},
    {"knob.gold_accent", kKnob, "GOLD", 50, 100, 100, 50, 25, {255, 120, 40}, 0},
    {"knob.inner_disc", kKnob, "", 50, 100, 100, 50, 82, {32, 32, 34}, 0},
    {"knob.background", kKnob, "", 50, 100, 100, 1, 1, {246, 247, 249}, 0},
    {"knob.scale_top_tick", kKnob, "SCALE", 50, 120, 120, 60, 17, {44, 44, 48}, 0},
    // POWER 80 x 80: radius 32, button 27, the symbol's bar from y = 25.
    {"power.on_symbol", kPower, "", 100, 80, 80, 40, 30, {255, 255, 255}, 0},
    {"power.off_symbol", kPower, "", 0, 80, 80, 40, 30, {150, 153, 158}, 0},
    {"power.off_button", kPower, "", 0, 80, 80, 40, 60, {39, 40, 43}, 3},
    {"power.background", kPower, "", 0, 80, 80, 1, 1, {40, 42, 46}, 0},
    {"power.on_from_50", kPower, "", 50, 80, 80, 40, 30, {255, 255, 255}, 0},
    // SWITCH 60 x 30: track 52 x 22 at (4, 4), thumb 18 across at x = 6 or 36.
    {"switch.on_track", kSwitch, "", 100, 60, 30, 30, 22, {45, 200, 95}, 0},
    {"switch.off_track", kSwitch, "", 49, 60, 30, 30, 22, {70, 72, 76}, 0},
    {"switch.on_from_50", kSwitch, "", 50, 60, 30, 30, 22, {45, 200, 95}, 0},
    {"switch.blue_on", kSwitch, "BLUE", 100, 60, 30, 30, 22, {60, 150, 235}, 0},
    {"switch.thumb_on", kSwitch, "", 100, 60, 30, 45, 15, {227, 228, 230}, 3},
    // KEY 60 x 40: symbol around (30, 15), dropped to (30, 20) when pressed.
    {"key.frame", kKey, "PLAY", 0, 60, 40, 1, 20, {18, 18, 20}, 0},
    {"key.play", kKey, "PLAY", 0, 60, 40, 30, 15, {226, 228, 232}, 0},
    {"key.play_pressed_drops", kKey, "PLAY", 100, 60, 40, 29, 20, {226, 228, 232}, 0},
    {"key.rec", kKey, "REC", 0, 60, 40, 30, 15, {228, 38, 32}, 0},
    {"key.silver_stop", kKey, "STOP|SILVER", 0, 60, 40, 30, 15, {34, 34, 38}, 0},
    {"key.gold_then_silver_is_silver", kKey, "GOLD|SILVER|STOP", 0, 60, 40, 30, 15, {34, 34, 38}, 0},
    {"key.round_ff", kKey, "FF|ROUND", 0, 50, 50, 28, 25, {30, 30, 34}, 0},
    // JACK 50 x 50: hole 15 across around the centre, socket 29 across.
    {"jack.hole", kJack, "", 0, 50, 50, 25, 25, {0, 0, 0}, 0},
    {"jack.socket", kJack, "", 0, 50, 50, 25, 34, {22, 22, 24}, 0},
    {"jack.background", kJack, "", 0, 50, 50, 1, 1, {200, 201, 204}, 0},
    {"jack.emboss", kJack, "EMBOSS", 0, 50, 50, 1, 1, {240, 240, 240}, 0},
};

TEST(FxRenderControls, PixelsOfEveryRenderer) {
  FxLib lib;
  ScratchDir dir;
  int n = 0;
  for (const Row& row : kRows) {
    const std::string path = dir.file(std::to_string(++n) + ".png");
    ASSERT_EQ(lib.render_png(row.type, row.params, row.value, row.w, row.h, path.c_str()), 0)
        << row.label;
    const Png png(path);
    ASSERT_TRUE(png.ok()) << row.label;
    const Rgb got = png.at(row.x, row.y);
    EXPECT_TRUE(near(got, row.color, row.tolerance)) << row.label << ": " << got;
  }
}

// Not drawn over: the pixels that differ between a key without a symbol and with one.
TEST(FxRenderControls, KeyWithoutSymbolDrawsNoSymbol) {
  FxLib lib;
  ScratchDir dir;
  const std::string plain = dir.file("plain.png"), stop = dir.file("stop.png");
  ASSERT_EQ(lib.render_png(kKey, "", 0, 60, 40, plain.c_str()), 0);
  ASSERT_EQ(lib.render_png(kKey, "NOSUCH", 0, 60, 40, stop.c_str()), 0);
  EXPECT_EQ(file_bytes(plain), file_bytes(stop));
}

// A black plate of the same parent lights the knob's scale.
TEST(FxRenderControls, KnobScaleOnBlackPlate) {
  FxLib lib;
  ScratchDir dir;
  const std::string path = dir.file("k.png");
  ASSERT_EQ(lib.render_scene("ADD,PLATE,P,0,0,120,120,,,BLACK\nADD,KNOB,K,0,0,120,120,50,,SCALE",
                             120, 120, path.c_str()),
            0);
  EXPECT_EQ(Png(path).at(60, 17), (Rgb{214, 212, 208}));
}

// Drum positions: a drum rolls with the tenths only while every drum right of it shows 9.
TEST(FxRenderControls, CounterDrums) {
  struct Case {
    int tenths;
    double hundreds, tens, ones;
  } cases[] = {
      {1995, 1.5, 9.5, 9.5}, {1990, 1, 9, 9}, {1985, 1, 9, 8.5}, {0, 0, 0, 0},
      {9999, 9.9, 9.9, 9.9}, {125, 0, 1, 2.5},
  };
  for (const Case& c : cases) {
    double p[3];
    FxCounterDrums(c.tenths, p);
    EXPECT_NEAR(p[0], c.hundreds, 1e-9) << c.tenths;
    EXPECT_NEAR(p[1], c.tens, 1e-9) << c.tenths;
    EXPECT_NEAR(p[2], c.ones, 1e-9) << c.tenths;
  }
}

}  // namespace
}  // namespace zrn::fx::test
