// The animated icon reader and its clock: good files with and without information texts, the
// frame cap, the default rate, long tables cut to their buffers, truncated files and oversized
// frames (failing without a change), a second load decoding from its own start, frames handed
// to their picture maker; the control's pictures, timer, edges and transparency.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/ani_icon.h"
#include "tests/controls/acon_builder.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

TEST(AniIconFile, ReadsGoodFilesWithAndWithoutInformationTexts) {
  for (bool info : {true, false}) {
    TAniIconFile f;
    AconSpec spec;
    spec.info = info;
    ASSERT_TRUE(f.LOADFROMBYTES(make_acon(spec))) << info;
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f.header().frame_count, 2);
    EXPECT_EQ(f.frames_read(), 2);
    EXPECT_EQ(f.rate(0), 10);
    EXPECT_EQ(f.rate(80), 10);
    EXPECT_EQ(f.rate(81), 0);
    EXPECT_TRUE(f.frame_empty(0));
  }
}

TEST(AniIconFile, HundredClaimedFramesReadAsSixtyFour) {
  TAniIconFile f;
  AconSpec spec;
  spec.frame_count = 100;
  spec.frames_written = 100;
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon(spec)));
  EXPECT_EQ(f.frames_read(), 64);
}

TEST(AniIconFile, RateTableAndDefaultRateDriveTheClock) {
  TAniIconFile f;
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon({})));
  changes = 0;
  for (int i = 0; i < 36; ++i) f.STEP();
  EXPECT_EQ(changes, 6);  // rate 10: every sixth 20 ms step
  EXPECT_EQ(f.Frame(), 0);
  AconSpec fast;
  fast.rates = {1, 1};
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon(fast)));
  changes = 0;
  for (int i = 0; i < 4; ++i) f.STEP();
  EXPECT_EQ(changes, 4);
  f.SETFRAME(70);
  EXPECT_EQ(f.Frame(), 0);
}

TEST(AniIconFile, DamagedFilesFailAndKeepThePreviousState) {
  TAniIconFile f;
  AconSpec good;
  good.default_rate = 7;
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon(good)));
  const std::string whole = make_acon({});
  AconSpec huge_frame;
  huge_frame.icons = {std::string(TAniIconFile::kMaxFrameChunk + 2, '\0')};
  AconSpec huge_offset;
  huge_offset.image_offset = 0xFFFFFFF0u;  // O - 22 far beyond the frame buffer
  AconSpec offset_past_size;
  offset_past_size.image_offset = 5000;
  std::string giant_text = chunk("RIFF", "ACON" + chunk("LIST", "INFO" + chunk("INAM", std::string(600, 'x'))));
  std::string wrapped_size = whole;
  wrapped_size.replace(wrapped_size.find("INAM") + 4, 4, "\xFF\xFF\xFF\xFF", 4);
  const std::string cases[] = {
      whole.substr(0, 10), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
      make_acon(huge_frame), make_acon(huge_offset),          make_acon(offset_past_size),
      giant_text,          wrapped_size,                      std::string(),
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(f.LOADFROMBYTES(bytes)) << bytes.size();
    EXPECT_EQ(f.rate(0), 7);
  }
}

// Tables and texts longer than their buffers keep what fits; the rest of the chunk is passed
// over and the frames after it are read.
TEST(AniIconFile, LongTablesAndTextsKeepWhatFits) {
  AconSpec long_rates;
  long_rates.rates.assign(200, 1);  // 800 bytes for a 512-byte table
  long_rates.rates[127] = 9;
  TAniIconFile f;
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon(long_rates)));
  EXPECT_EQ(f.rate(127), 9);
  EXPECT_EQ(f.frames_read(), 2);
  std::string long_text = make_acon({});
  const size_t at = long_text.find("INAM");
  long_text.replace(at, 12, chunk("INAM", std::string(601, 'x') + '\0'));
  EXPECT_TRUE(f.LOADFROMBYTES(long_text));
  EXPECT_EQ(f.frames_read(), 2);
}

// Each frame's icon data goes to the picture maker whole; slots past the last frame are
// released. Frames with pictures are what the clock steps through.
TEST(AniIconFile, FramesGoToThePictureMaker) {
  TAniIconFile f;
  std::vector<size_t> sizes(TAniIconFile::kFrames, 99);
  f.MakeFrame = [&](int i, std::string_view icon) {
    sizes[static_cast<size_t>(i)] = icon.size();
    return !icon.empty();
  };
  AconSpec spec;
  spec.icons = {icon_32bit(0xFF0000) + std::string(1, 'x'), icon_32bit(0x0000FF)};  // odd, even
  spec.rates = {1, 1};
  const std::string unpadded = make_acon(spec);
  std::string padded = unpadded;
  padded.insert(padded.rfind("icon"), 1, '\0');  // the pad byte after the odd chunk
  for (const std::string& bytes : {unpadded, padded}) {
    ASSERT_TRUE(f.LOADFROMBYTES(bytes));
    EXPECT_EQ(sizes[0], 4287u);
    EXPECT_EQ(sizes[1], 4286u);
    EXPECT_EQ(sizes[2], 0u);
    EXPECT_FALSE(f.frame_empty(1));
    EXPECT_TRUE(f.frame_empty(2));
    std::vector<int32_t> seen;
    for (int i = 0; i < 6; ++i) {
      f.STEP();
      seen.push_back(f.Frame());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
  }
}

TEST(AniIconFile, SecondLoadDecodesFromItsOwnStart) {
  TAniIconFile f;
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon({})));
  AconSpec other;
  other.default_rate = 3;
  ASSERT_TRUE(f.LOADFROMBYTES(make_acon(other)));
  EXPECT_EQ(f.rate(0), 3);
  EXPECT_EQ(f.held_copy(), make_acon(other));
}

class AniIconControl : public SurfaceFixture {};

// Ordinary 32 x 32 frames of 32-bit colour are shown, at the origin or centred, and the clock
// moves from one to the next; a frame whose image cannot be read stays empty.
TEST_F(AniIconControl, ShowsItsFrames) {
  auto* a = add<TZRNAniIcon>(10, 10, 64, 64);
  a->SetColor(0x00FF00);
  AconSpec spec;
  const std::string filler = icon_chunk(22).substr(8);  // an icon directory over no image
  spec.icons = {icon_32bit(0xFF0000), icon_32bit(0x0000FF), filler};
  spec.frame_count = 3;
  ASSERT_TRUE(a->load_picture_bytes(make_acon(spec)));
  ASSERT_FALSE(a->frame_image(1).isNull());
  EXPECT_TRUE(a->frame_image(2).isNull());
  EXPECT_TRUE(a->AniFile.frame_empty(2));
  show();
  QImage shot = image(a);
  EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(40, 40), qRgb(0, 255, 0));
  a->SETCENTER(true);
  shot = image(a);
  EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 255, 0));
  EXPECT_EQ(shot.pixel(32, 32), qRgb(255, 0, 0));
  for (int i = 0; i < 6 && a->AniFile.Frame() == 0; ++i) a->AniFile.STEP();
  EXPECT_EQ(a->AniFile.Frame(), 1);
  EXPECT_EQ(image(a).pixel(32, 32), qRgb(0, 0, 255));
}

TEST_F(AniIconControl, TimerStepsOnlyWhileMessagesRun) {
  auto* a = add<TZRNAniIcon>(10, 10, 32, 32);
  AconSpec fast;
  fast.rates = {1, 1};
  ASSERT_TRUE(a->load_picture_bytes(make_acon(fast)));
  a->SETANIMATED(true);
  EXPECT_TRUE(a->timer_running());
  const int before = a->changes();
  QTest::qWait(200);
  EXPECT_GT(a->changes(), before + 3);
  a->SETANIMATED(false);
  const int stopped = a->changes();
  QTest::qWait(80);
  EXPECT_EQ(a->changes(), stopped);
}

TEST_F(AniIconControl, ButtonEdgesAndTransparency) {
  form->SetColor(0x00FF00);
  auto* a = add<TZRNAniIcon>(10, 10, 32, 32);
  a->SetColor(0x0000FF);
  a->ButtonStyle = true;
  show();
  EXPECT_EQ(image(a).pixel(0, 0), qRgb(255, 0, 0));  // no edge until hovered
  a->MouseEnter();
  QImage hovered = image(a);
  EXPECT_NE(hovered.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(hovered.pixel(31, 31), qRgb(0, 0, 0));  // raised: dark outer bottom-right
  a->MouseDown(TMouseButton::mbLeft, {}, 5, 5);
  EXPECT_NE(image(a).pixel(31, 31), qRgb(0, 0, 0));  // sunken: the light side below
  a->MouseUp(TMouseButton::mbLeft, {}, 5, 5);
  a->MouseLeave();
  a->Transparent = true;
  a->Invalidate();
  EXPECT_EQ(image(a).pixel(16, 16), qRgb(0, 255, 0));  // the form shows through
}

}  // namespace
}  // namespace zrn::test
