// The animated icon reader and its clock: good files with and without information texts, the
// frame cap, the default rate, truncated and oversized chunks (failing without a change), a
// second load decoding from its own start; the control's timer, edges and transparency.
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
  std::string oversized_rate = whole;
  AconSpec big;
  big.rates.assign(200, 1);  // 800 bytes for a 512-byte table
  AconSpec huge_offset;
  huge_offset.image_offset = 0xFFFFFFF0u;  // O - 22 far beyond the frame buffer
  AconSpec offset_past_size;
  offset_past_size.image_offset = 5000;
  std::string giant_text = chunk("RIFF", "ACON" + chunk("LIST", "INFO" + chunk("INAM", std::string(600, 'x'))));
  std::string wrapped_size = whole;
  wrapped_size.replace(wrapped_size.find("INAM") + 4, 4, "\xFF\xFF\xFF\xFF", 4);
  const std::string cases[] = {
      whole.substr(0, 10), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
      make_acon(big),      make_acon(huge_offset),            make_acon(offset_past_size),
      giant_text,          wrapped_size,                      std::string(),
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(f.LOADFROMBYTES(bytes)) << bytes.size();
    EXPECT_EQ(f.rate(0), 7);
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
