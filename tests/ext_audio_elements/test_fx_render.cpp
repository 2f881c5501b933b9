// FxRenderPng and FxRenderScene through the library's exports, with the PNGs read back pixel by
// pixel: the scene background and its line rules, LED faces, the three VU meter faces and their
// needles, failure answers, size caps, and the host's elements left untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

class FxRender : public ::testing::Test {
 protected:
  // FxRenderPng into a file of the scratch folder; its answer must be 0.
  std::string png(int32_t type, const std::string& params, int32_t value, int32_t w, int32_t h) {
    const std::string path = dir.file("p" + std::to_string(++m_count) + ".png");
    EXPECT_EQ(lib.render_png(type, params.c_str(), value, w, h, path.c_str()), 0) << params;
    return path;
  }
  std::string scene(const std::string& text, int32_t w, int32_t h) {
    const std::string path = dir.file("s" + std::to_string(++m_count) + ".png");
    EXPECT_EQ(lib.render_scene(text.c_str(), w, h, path.c_str()), 0) << text;
    return path;
  }
  size_t files_in_dir() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                             std::filesystem::directory_iterator()));
  }

  FxLib lib;
  ScratchDir dir;

 private:
  int m_count = 0;
};

constexpr int kLed = 10;
constexpr int kVuMeter = 0;
const Rgb kSceneGrey = {240, 240, 240};

// An empty scene is plain light grey at the asked size; sizes below 1 count as 1.
TEST_F(FxRender, EmptySceneIsLightGrey) {
  const Png p(scene("", 64, 48));
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.width(), 64);
  ASSERT_EQ(p.height(), 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(p.at(x, y), kSceneGrey) << x << "," << y;
  }
  const Png tiny(scene("\n \n", 0, -5));
  EXPECT_EQ(tiny.width(), 1);
  EXPECT_EQ(tiny.height(), 1);
}

// Lines that are no element command, name no type or element, or try SETPARENT change
// nothing; blanks around items and CR LF line ends do not matter; an element sits at its
// Left and Top.
TEST_F(FxRender, SceneLineRules) {
  const std::string plain = file_bytes(scene("ADD,LED,B,10,20,40,40,80,,GREEN\n", 100, 80));
  const std::string noisy = file_bytes(scene(
      "garbage\nADD,NOPE,X,0,0,10,10\n   \n\nSET,NONE,5\nDETACH,B\nSETPARENT,123,456,DESIGN\n"
      "ADD,LED,B,10,20,40,40,80,,GREEN\nSET,B,loud\nDETACH,B\n",
      100, 80));
  EXPECT_EQ(plain, noisy);
  EXPECT_EQ(plain, file_bytes(scene("ADD,LED,B,10,20,40,40,80,,GREEN\r\n", 100, 80)));
  EXPECT_EQ(plain, file_bytes(scene("  add , led , b , 10 , 20 , 40 , 40 , 80 , , green \t", 100, 80)));
  const Png p(dir.file("s1.png"));
  EXPECT_EQ(p.at(19, 9), kSceneGrey);
  EXPECT_EQ(p.at(20, 10), (Rgb{200, 201, 204}));
  EXPECT_EQ(p.at(59, 49), (Rgb{200, 201, 204}));
  EXPECT_EQ(p.at(60, 50), kSceneGrey);
}

// The lamp lens at (20, 6) of a 40 x 40 LED: a vertical gradient 5% down from its top colour.
Rgb lens_top(Rgb top, Rgb bottom) {
  auto mix = [](int a, int b) { return static_cast<int>(std::lround(a + 0.05 * (b - a))); };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

// SET after ADD renders the set value; before it, the ADD's value stays. LEDs are on from 50.
TEST_F(FxRender, SceneSetOrderAndLedSwitch) {
  const Rgb on = lens_top({240, 45, 35}, {141, 26, 20});
  const Rgb off = lens_top({56, 17, 15}, {12, 10, 10});
  struct Row {
    const char* label;
    const char* scene;
    Rgb lens;
  } rows[] = {
      {"set_after_add", "ADD,LED,L,0,0,40,40,20\nSET,L,75", on},
      {"set_before_add", "SET,L,75\nADD,LED,L,0,0,40,40,20", off},
      {"value_49", "ADD,LED,L,0,0,40,40,49", off},
      {"value_50", "ADD,LED,L,0,0,40,40,50", on},
      {"clear", "ADD,LED,L,0,0,40,40,90\nCLEAR,L", off},
      {"removed", "ADD,LED,L,0,0,40,40,90\nREMOVE,L", kSceneGrey},
      {"overlap_in_line_order", "ADD,LED,L,0,0,40,40,90\nADD,LED,M,0,0,40,40,90,,GREEN",
       lens_top({45, 210, 90}, {26, 123, 52})},
  };
  for (const Row& row : rows) {
    const Png p(scene(row.scene, 40, 40));
    EXPECT_TRUE(near(p.at(20, 6), row.lens, 2)) << row.label << " " << p.at(20, 6);
  }
}

// The common background of an LED: its default, a BACK= colour (five digits keep the default
// back colour but still replace the LED's own), the light skins, and the raised 3D bevel;
// AUTO takes nothing from the look, with or without a source word.
TEST_F(FxRender, LedBackgrounds) {
  struct Row {
    const char* params;
    Rgb corner;  // (0, 0)
  } rows[] = {
      {"", {200, 201, 204}},         {"BACK=102030", {16, 32, 48}}, {"back=12345", {18, 20, 26}},
      {"EMBOSS", {240, 240, 240}},   {"SYSTEM|RED", {200, 201, 204}},
      {"3D", {227, 227, 227}},
  };
  for (const Row& row : rows) {
    const Png p(png(kLed, row.params, 80, 40, 40));
    EXPECT_EQ(p.at(0, 0), row.corner) << row.params;
  }
  const std::string bevelled = png(kLed, "3D", 80, 40, 40);
  const Png p(bevelled);
  EXPECT_EQ(p.at(0, 38), (Rgb{227, 227, 227}));  // outer left
  EXPECT_EQ(p.at(0, 39), (Rgb{105, 105, 105}));  // outer bottom
  EXPECT_EQ(p.at(39, 0), (Rgb{105, 105, 105}));  // outer right
  EXPECT_EQ(p.at(1, 1), (Rgb{255, 255, 255}));   // inner top and left
  EXPECT_EQ(p.at(38, 38), (Rgb{160, 160, 160})); // inner bottom and right
  EXPECT_EQ(file_bytes(bevelled), file_bytes(png(kLed, "AUTO|3D", 80, 40, 40)));
  EXPECT_EQ(file_bytes(bevelled), file_bytes(png(kLed, "AUTO|CPU|3D", 80, 40, 40)));
  EXPECT_TRUE(near(Png(png(kLed, "GOLD", 80, 40, 40)).at(20, 6),
                   lens_top({255, 168, 30}, {150, 98, 17}), 2));
}

struct Face {
  const char* label;
  const char* params;
  int w, h;
  int px, py;            // pivot
  double from, to;       // needle from and to this distance from the pivot
  double angle0, span;   // needle angle at value 0, and its change up to 100 (degrees)
  Rgb needle;
};

// The pixel halfway along the needle at value v, as the face's geometry places it.
std::pair<int, int> needle_pixel(const Face& f, int v) {
  const double a = (f.angle0 - f.span * v / 100) * std::numbers::pi / 180;
  auto at = [&](double d) {
    return std::pair<double, double>(f.px + std::nearbyint(d * std::cos(a)),
                                     f.py - std::nearbyint(d * std::sin(a)));
  };
  const auto [x1, y1] = at(f.from);
  const auto [x2, y2] = at(f.to);
  return {static_cast<int>(std::floor((x1 + x2) / 2 + 0.5)),
          static_cast<int>(std::floor((y1 + y2) / 2 + 0.5))};
}

// The needle of each face at values 0 and 50: drawn where the face's geometry puts it, and
// nowhere near the other position. Default 200 x 120: pivot (100, 98), R 90, needle to 0.86 R,
// 145 to 35 degrees. Classic 600 x 420: pivot (300, 390), R 286. Fluorescent 600 x 420: pivot
// (300, 374), R 277, needle from 0.25 R to 1.02 R; both 140 to 40 degrees.
TEST_F(FxRender, VuMeterNeedles) {
  const Face faces[] = {
      {"default", "", 200, 120, 100, 98, 0, 0.86 * 90, 145, 110, {255, 130, 40}},
      {"classic", "CLASSIC", 600, 420, 300, 390, 0, 286, 140, 100, {20, 18, 16}},
      {"fluo", "FLUO", 600, 420, 300, 374, 0.25 * 277, 1.02 * 277, 140, 100, {236, 244, 234}},
  };
  for (const Face& f : faces) {
    const auto at0 = needle_pixel(f, 0);
    const auto at50 = needle_pixel(f, 50);
    const Png zero(png(kVuMeter, f.params, 0, f.w, f.h));
    const Png fifty(png(kVuMeter, f.params, 50, f.w, f.h));
    EXPECT_EQ(zero.at(at0.first, at0.second), f.needle) << f.label;
    EXPECT_NE(zero.at(at50.first, at50.second), f.needle) << f.label;
    EXPECT_EQ(fifty.at(at50.first, at50.second), f.needle) << f.label;
    EXPECT_NE(fifty.at(at0.first, at0.second), f.needle) << f.label;
  }
}

// Which face is drawn, and its frame: FLUO wins over CLASSIC; LAMP is the lit classic face
// without the peak lamp; the dark default face has a sunken bevel only with 3D, the light one
// always; the classic face a raised one, the fluorescent one a sunken one.
TEST_F(FxRender, VuMeterFaces) {
  EXPECT_EQ(file_bytes(png(kVuMeter, "CLASSIC|FLUO", 30, 300, 200)),
            file_bytes(png(kVuMeter, "FLUO", 30, 300, 200)));
  // The peak lamp of a 600 x 420 classic face: radius 18 around (518, 186), below its highlight.
  EXPECT_EQ(Png(png(kVuMeter, "CLASSIC", 50, 600, 420)).at(518, 198), (Rgb{150, 25, 20}));
  EXPECT_NE(Png(png(kVuMeter, "LAMP", 50, 600, 420)).at(518, 198), (Rgb{150, 25, 20}));

  struct Row {
    const char* params;
    Rgb top_left, bottom_right, inside;  // (0, 0), (w-1, h-1), (3, 3)
  } rows[] = {
      {"", {18, 20, 26}, {18, 20, 26}, {18, 20, 26}},
      {"BACK=203040", {32, 48, 64}, {32, 48, 64}, {32, 48, 64}},
      {"3D", {160, 160, 160}, {255, 255, 255}, {18, 20, 26}},
      {"EMBOSS", {160, 160, 160}, {255, 255, 255}, {240, 240, 240}},
      {"CLASSIC", {227, 227, 227}, {105, 105, 105}, {0, 0, 0}},
      {"FLUO", {160, 160, 160}, {255, 255, 255}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    const Png p(png(kVuMeter, row.params, 50, 200, 120));
    EXPECT_EQ(p.at(0, 0), row.top_left) << row.params;
    EXPECT_EQ(p.at(199, 119), row.bottom_right) << row.params;
    if (row.inside != Rgb{0, 0, 0}) {
      EXPECT_EQ(p.at(3, 3), row.inside) << row.params;
    }
  }
}

// A classic face under 12 points high has a negative scale radius: it still draws its frame,
// and the element after it in the scene is drawn as usual.
TEST_F(FxRender, TinyClassicMeterSpoilsNothing) {
  const Png p(scene("ADD,VUMETER,A,0,0,100,10,50,,CLASSIC\nADD,LED,B,20,0,40,40,90", 100, 60));
  EXPECT_EQ(p.at(0, 0), (Rgb{227, 227, 227}));
  EXPECT_EQ(p.at(99, 9), (Rgb{105, 105, 105}));
  EXPECT_EQ(p.at(0, 20), (Rgb{200, 201, 204}));
  EXPECT_TRUE(near(p.at(20, 26), lens_top({240, 45, 35}, {141, 26, 20}), 2)) << p.at(20, 26);
}

// An element far larger than the picture is drawn clipped to it and allocates nothing of its
// size; one above 2^20 points a side is not drawn at all. Neither spoils the elements after it.
TEST_F(FxRender, HugeElementInSmallScene) {
  const Png p(scene("ADD,VUMETER,A,0,0,2000000000,2000000000,50,,CLASSIC\n"
                    "ADD,VUMETER,B,0,0,30000,30000,50\nADD,LED,C,10,10,40,40,90",
                    80, 80));
  EXPECT_EQ(p.at(5, 5), (Rgb{18, 20, 26}));  // B's dark face
  EXPECT_EQ(p.at(10, 10), (Rgb{200, 201, 204}));
  const Png alone(scene("ADD,VUMETER,A,0,0,1048577,100,50,,CLASSIC", 20, 20));
  EXPECT_EQ(alone.at(0, 0), kSceneGrey);
  const Png largest(scene("ADD,VUMETER,A,0,0,1048576,100,50,,CLASSIC", 20, 20));
  EXPECT_EQ(largest.at(0, 0), (Rgb{227, 227, 227}));
  EXPECT_TRUE(near(p.at(30, 16), lens_top({240, 45, 35}, {141, 26, 20}), 2)) << p.at(30, 16);
}

// Failure answers write nothing: a type index outside 0..12 and sizes above the caps give -1,
// a path that cannot be written gives 1; no half-written or temporary file is left behind.
TEST_F(FxRender, FailuresWriteNothing) {
  const std::string target = dir.file("out.png");
  EXPECT_EQ(lib.render_png(13, "", 0, 40, 40, target.c_str()), -1);
  EXPECT_EQ(lib.render_png(-1, "", 0, 40, 40, target.c_str()), -1);
  EXPECT_EQ(lib.render_scene("ADD,LED,A,0,0,40,40", 30000, 30000, target.c_str()), -1);
  EXPECT_EQ(lib.render_scene("", 16385, 1, target.c_str()), -1);
  EXPECT_EQ(lib.render_png(0, "", 0, 2147483647, 2147483647, target.c_str()), -1);
  EXPECT_EQ(files_in_dir(), 0u);

  std::ofstream(dir.file("plain")) << "x";
  EXPECT_EQ(lib.render_png(kLed, "", 0, 40, 40, dir.file("plain/out.png").c_str()), 1);
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_EQ(lib.render_png(kLed, "", 0, 40, 40, dir.file("folder").c_str()), 1);
  EXPECT_EQ(lib.render_png(kLed, "", 0, 40, 40, dir.file("missing/out.png").c_str()), 1);
  EXPECT_EQ(lib.render_png(kLed, "", 0, 40, 40, nullptr), 1);
  EXPECT_EQ(files_in_dir(), 2u);  // "plain" and "folder"
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder")));

  // An existing file is replaced whole.
  std::ofstream(target) << "old";
  EXPECT_EQ(lib.render_png(kLed, "", 0, 40, 40, target.c_str()), 0);
  EXPECT_TRUE(Png(target).ok());
}

// A scene works on a private element list: the host's elements, their values and tips are
// the same afterwards, even when the scene uses the same names.
TEST_F(FxRender, HostElementsUntouched) {
  lib.start();
  lib.dialog({"ADD", "LED", "R", "1", "2", "40", "40", "30", "live tip"});
  scene("ADD,LED,R,0,0,40,40,90,,GREEN\nSET,R,10\nREMOVE,R\nADD,KNOB,Q,0,0,50,50", 60, 60);
  png(kLed, "", 90, 40, 40);
  EXPECT_EQ(lib.query({"DLGTEXT", "R"}), "30");
  EXPECT_EQ(lib.query({"DLGPOS", "R"}), "1|2|40|40|0");
  int32_t status = -5;
  EXPECT_EQ(lib.query({"DLGTEXT", "Q"}, &status), "");
  EXPECT_EQ(status, 18);
  EXPECT_EQ(lib.query({"GETTIP"}), "live tip");
}

}  // namespace
}  // namespace zrn::fx::test
