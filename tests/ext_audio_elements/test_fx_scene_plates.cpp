// Scenes with plates and cassettes through the library's FxRenderScene: plate pixels against the
// brushed-row formula computed here, the three plate colours, identical renders, plates under
// everything whatever the line order, elements showing the plate through their backgrounds
// unless BACK= is given, plates above the size caps drawing nothing, and the cassette's faces.
#include <gtest/gtest.h>

#include <string>

#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {
namespace {

uint32_t lowbias32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
uint32_t H(int64_t x) { return lowbias32(static_cast<uint32_t>(x)); }

// The colour of pixel (x, y) of a w x h plate of base colour `base`.
Rgb plate_pixel(Rgb base, int x, int y, int w, int h) {
  int s;
  if (x == w - 1) {
    s = 110;
  } else if (y == h - 2) {
    s = 140;
  } else if (y == h - 1) {
    s = 96;
  } else if (x == 0) {
    s = 240;
  } else if (y == 1) {
    s = 226;
  } else if (y == 0) {
    s = 250;
  } else {
    const int64_t L = H(y + 90000) % 90 + 36;
    const int64_t o = H(y + 130000) % L;
    const int64_t first = o > 0 ? o - L : 0;
    const int64_t n = (x - first) / L + (o > 0 ? -1 : 0);
    s = static_cast<int>(H(y + 50000) % 11 + (H(y + 170000) % 19 == 0 ? 9 : 0) +
                         H(n + 7919 * static_cast<int64_t>(y) + 70000) % 9 + 185);
  }
  return {base.r * s / 255, base.g * s / 255, base.b * s / 255};
}

class FxScenePlates : public ::testing::Test {
 protected:
  std::string scene(const std::string& text, int32_t w, int32_t h) {
    const std::string path = dir.file("s" + std::to_string(++m_count) + ".png");
    EXPECT_EQ(lib.render_scene(text.c_str(), w, h, path.c_str()), 0) << text;
    return path;
  }
  FxLib lib;
  ScratchDir dir;

 private:
  int m_count = 0;
};

const Rgb kLight = {243, 246, 251}, kGold = {255, 233, 194}, kBlack = {70, 72, 78};

// Rows, runs and edges of plates of the three colours, at the plate's place in the scene; the
// same picture on every render.
TEST_F(FxScenePlates, TextureFromTheHash) {
  struct Row {
    const char* skin;
    Rgb base;
  } rows[] = {{"", kLight}, {"GOLD", kGold}, {"BLACK", kBlack}, {"BLUE", kLight}};
  const int w = 300, h = 140, left = 7, top = 11;
  for (const Row& row : rows) {
    const std::string text = "ADD,PLATE,P," + std::to_string(top) + "," + std::to_string(left) +
                             ",300,140,0,," + row.skin;
    const std::string path = scene(text, 320, 160);
    const Png p(path);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 5}, {0, 139}, {299, 0}, {150, 0}, {150, 1},
                               {40, 2}, {41, 2}, {123, 57}, {250, 98}, {298, 137}, {200, 138},
                               {200, 139}, {17, 77}}) {
      ASSERT_EQ(p.at(left + x, top + y), plate_pixel(row.base, x, y, w, h))
          << row.skin << " " << x << "," << y;
    }
    EXPECT_EQ(p.at(left - 1, top), (Rgb{240, 240, 240})) << "outside the plate";
    EXPECT_EQ(file_bytes(path), file_bytes(scene(text, 320, 160)));
  }
}

// Plates lie under everything, also when added last; an element on a plate shows the part of
// the first plate of its parent that it covers, unless it has BACK=; 3D still draws its bevel.
TEST_F(FxScenePlates, ElementsShowThePlate) {
  const Png p(scene("ADD,LED,A,20,30,40,40,90\n"
                    "ADD,LED,B,20,100,40,40,90,,BACK=102030\n"
                    "ADD,KNOB,K,70,30,60,60,50,,3D\n"
                    "ADD,PLATE,P,10,10,200,150,0,,GOLD\n"
                    "ADD,PLATE,Q,0,0,220,170,0,,BLACK\n",
                    240, 180));
  auto plate = [](int sx, int sy) { return plate_pixel(kGold, sx - 10, sy - 10, 200, 150); };
  EXPECT_EQ(p.at(30, 20), plate(30, 20)) << "the LED's corner";
  EXPECT_EQ(p.at(69, 59), plate(69, 59));
  EXPECT_EQ(p.at(100, 20), (Rgb{16, 32, 48})) << "BACK= keeps its colour";
  EXPECT_EQ(p.at(30, 70), (Rgb{227, 227, 227})) << "the knob's bevel";
  EXPECT_EQ(p.at(32, 72), plate(32, 72)) << "inside the bevel";
  // Plates among themselves keep their line order: the second covers the first, while the
  // elements show the first plate of their parent.
  EXPECT_EQ(p.at(5, 5), plate_pixel(kBlack, 5, 5, 220, 170));
  EXPECT_EQ(p.at(150, 100), plate_pixel(kBlack, 150, 100, 220, 170));
}

// A plate above the surface caps has no texture: nothing is drawn for it, and the elements on
// it keep their own backgrounds.
TEST_F(FxScenePlates, HugePlateDrawsNothing) {
  const Png p(scene("ADD,PLATE,P,0,0,20000,20000\nADD,LED,A,0,0,40,40,90", 60, 60));
  EXPECT_EQ(p.at(50, 50), (Rgb{240, 240, 240}));
  EXPECT_EQ(p.at(0, 0), (Rgb{200, 201, 204}));
}

// A 240 x 160 cassette: x0 14, y0 13, 211 x 134. In a scene LABEL= and FLIP act at once: the
// label shows in its strip and nowhere else; FLIP shows the card; EMPTY the bare deck.
TEST_F(FxScenePlates, CassetteFaces) {
  const std::string add = "ADD,CASSETTE,C,0,0,240,160,30\n";
  const Png plain(scene(add, 240, 160));
  const Png labelled(scene(add + "SET,C,LABEL=WWWWWWWW\n", 240, 160));
  // The label's clip: (x0 + 32, y + 11, 165, 27).
  bool label_drawn = false;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool in_clip = x >= 46 && x < 46 + 165 && y >= 24 && y < 24 + 27;
      if (!in_clip) {
        ASSERT_EQ(labelled.at(x, y), plain.at(x, y)) << x << "," << y;
      } else if (labelled.at(x, y) != plain.at(x, y)) {
        label_drawn = true;
      }
    }
  }
  EXPECT_TRUE(label_drawn);

  // Below the holes, inside the head opening: (50, 50, 55) on the cassette; the card there.
  EXPECT_EQ(plain.at(119, 144), (Rgb{50, 50, 55}));
  const Png card(scene(add + "SET,C,INFO=Title|Second line\nSET,C,FLIP\n", 240, 160));
  EXPECT_TRUE(near(card.at(119, 144), (Rgb{228, 222, 202}), 3)) << card.at(119, 144);
  const Png back(scene(add + "SET,C,FLIP\nSET,C,FLIP\n", 240, 160));
  EXPECT_EQ(file_bytes(dir.file("s1.png")), file_bytes(dir.file("s4.png")));
  const Png empty(scene("ADD,CASSETTE,C,0,0,240,160,30,,EMPTY\n", 240, 160));
  const Rgb bare = empty.at(119, 144);
  EXPECT_LT(bare.r, 30) << "the deck: " << bare;
  const Png reel(scene("ADD,CASSETTE,C,0,0,240,160,30,,REEL\nSET,C,LABEL=Reel", 240, 160));
  EXPECT_NE(file_bytes(dir.file("s6.png")), file_bytes(dir.file("s2.png")));
}

}  // namespace
}  // namespace zrn::fx::test
