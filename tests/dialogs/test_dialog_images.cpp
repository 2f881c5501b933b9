// The dialog's image list: one image per distinct specification, keys by MD5, the item text
// split, the bottom-left colour masked out and every picture scaled to 16 x 16.
#include <gtest/gtest.h>

#include <QImage>

#include <poll.h>

#include <filesystem>

#include "controls/bitmap_element.h"
#include "crypto/md5.h"
#include "dialogs/load_picture.h"
#include "platform/os/process.h"
#include "dialogs/dialog_images.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/test_files.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

class DialogImagesTest : public testing::Test {
 protected:
  // Qt needs its application object before the first widget is built, so ui_app() comes before
  // anything that creates a dialog.
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
  }
  // The callback runs inside the script run, while dialog 0 still exists. A failed ASSERT in it,
  // or in this lambda, leaves only that lambda; the test function then carries on after
  // with_dialog.
  void with_dialog(const std::function<void(TZRNDialog&)>& look) {
    test::run_with_groups("DIALOG CREATE,Img,-1,0,200,100\n", {&dialogs_group()}, {},
                          [&](test::RunResult&) {
                            TZRNDialog* d = dialog_at(0);
                            ASSERT_NE(d, nullptr);
                            look(*d);
                          });
  }
  // A picture of one colour with a differently coloured bottom-left pixel.
  std::string picture(const std::string& name, QRgb fill, int size = 16, const char* format = "BMP") {
    // RGB32 carries no transparency of its own, so a transparent pixel found later in the list can
    // only come from the list's masking. Rows count from the top, which puts the bottom-left pixel
    // at (0, size - 1), or (0, 15) for the default size.
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(fill);
    img.setPixel(0, size - 1, qRgb(255, 0, 255));
    const std::string path = m_dir / name;
    // The format is passed explicitly instead of being taken from the file suffix, which lets a
    // test store BMP data under a name such as icon.ico. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_TRUE(img.save(QString::fromStdString(path), format));
    return path;
  }
  test::TempDir m_dir;
};

TEST_F(DialogImagesTest, KeyIsMd5OfTheSpecificationWithoutHash) {
  // Both sides use the same MD5 routines, so this pins down which text is hashed, "logo" without
  // the "#", and not the digest algorithm itself.
  EXPECT_EQ(image_key("#logo"), MD5PRINT(MD5STRING("logo")));
  EXPECT_EQ(image_key("logo"), image_key("#logo"));
  EXPECT_NE(image_key("a.bmp"), image_key("a.bmp,1"));
  EXPECT_EQ(image_key("a.bmp").size(), 32u);
}

TEST_F(DialogImagesTest, EachSpecificationLoadsOnceAndIndexedFormsAreSeparate) {
  const std::string red = picture("red.bmp", qRgb(255, 0, 0));
  const std::string blue = picture("blue.png", qRgb(0, 0, 255), 40, "PNG");
  with_dialog([&](TZRNDialog& d) {
    // No list exists until the first picture is asked for, so callers must expect null here.
    EXPECT_EQ(dialog_image_list(d), nullptr);
    std::string item;
    // Starting at 7, a value that no lookup here yields, shows that the 0 below was really written
    // by the call.
    int32_t index = 7;
    PARSEIMAGEINDEXFROMTEXT(d, "A|" + red, item, index);
    EXPECT_EQ(item, "A");
    EXPECT_EQ(index, 0);
    PARSEIMAGEINDEXFROMTEXT(d, "B| " + red + " ", item, index);  // the rest is trimmed
    EXPECT_EQ(index, 0);
    // The key covers the whole specification, so ",1" makes a new entry although the file is
    // already loaded.
    PARSEIMAGEINDEXFROMTEXT(d, "C|" + red + ",1", item, index);  // another entry, same file
    EXPECT_EQ(index, 1);
    EXPECT_EQ(IMAGEINDEXOF(d, blue), 2);
    PARSEIMAGEINDEXFROMTEXT(d, "plain", item, index);
    EXPECT_EQ(item, "plain");
    EXPECT_EQ(index, -1);

    const TImageList* list = dialog_image_list(d);
    ASSERT_NE(list, nullptr);
    // Four lookups named a picture, but the one with spaces around the path shares the first key,
    // which leaves red, red with ",1", and blue at 0, 1 and 2.
    EXPECT_EQ(list->Count(), 3);
    ASSERT_EQ(d.images->keys.size(), 3u);
    EXPECT_EQ(d.images->keys[0], image_key(red));
    // The bottom-left colour is the mask; the 40 x 40 picture is scaled into the list.
    const QImage* first = list->image(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(first->pixel(0, 15)), 0);
    // qRgb has alpha 255, so this also checks that the fill stayed opaque while the corner became
    // transparent.
    EXPECT_EQ(first->pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list->image(2)->size(), QSize(16, 16));
    EXPECT_EQ(qBlue(list->image(2)->pixel(8, 8)), 255);
    EXPECT_EQ(ERRNO, 0);
  });
}

TEST_F(DialogImagesTest, FailedLoadStoresNothingAndIsRetried) {
  const std::string later = m_dir / "later.bmp";
  with_dialog([&](TZRNDialog& d) {
    // Neither this file nor junk.txt has been written yet.
    EXPECT_EQ(IMAGEINDEXOF(d, later), -1);
    EXPECT_EQ(IMAGEINDEXOF(d, m_dir / "junk.txt"), -1);
    // A failure must not take up a position: the keys stay empty, so the retry below gets index 0
    // once the file exists.
    EXPECT_TRUE(d.images->keys.empty());
    picture("later.bmp", qRgb(0, 255, 0));
    EXPECT_EQ(IMAGEINDEXOF(d, later), 0);
    // Icon containers are not read here: no image, whatever the file holds.
    picture("icon.ico", qRgb(0, 255, 0), 16, "BMP");
    EXPECT_EQ(IMAGEINDEXOF(d, m_dir / "icon.ico"), -1);
    // Failed loads are reported only by the index -1; the script's error number stays untouched.
    EXPECT_EQ(ERRNO, 0);
  });
}

// A URL with "|offset": only the part before the bar is downloaded, and the picture is read from
// that byte of the body on.
TEST_F(DialogImagesTest, UrlWithOffsetDownloadsThePartBeforeTheBar) {
  if (!std::filesystem::exists("/usr/bin/curl")) GTEST_SKIP() << "needs /usr/bin/curl";
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 255));
  const std::string bmp = m_dir / "p.bmp";
  ASSERT_TRUE(img.save(QString::fromStdString(bmp), "BMP"));
  std::ifstream in(bmp, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The padding does not begin with the BMP signature, so the body is a readable picture only when
  // reading starts at byte 512.
  test::write_file(m_dir / "padded.bin", std::string(512, 'x') + bytes);
  os::SpawnOptions options;
  // Port 0 lets the system pick a free port, which the server then prints. Without -u that line
  // could stay in Python's buffer, because the output is a pipe.
  options.argv = {"python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", m_dir.path()};
  options.output = os::Stdio::kPipe;
  options.error = os::Stdio::kNull;
  auto server = os::Process::start(options);
  ASSERT_TRUE(server);
  std::string out;
  // Waits at most 500 x 10 ms, about five seconds, for the server to announce its port.
  for (int i = 0; i < 500 && out.find(" port ") == std::string::npos; ++i) {
    ::poll(nullptr, 0, 10);
    server->read_available(os::Stream::kOutput, out);
  }
  const size_t at = out.find(" port ");
  ASSERT_NE(at, std::string::npos);
  // " port " is six characters long, so the number starts at at + 6; stoi stops at the first
  // character that is not a digit.
  const std::string base = "http://127.0.0.1:" + std::to_string(std::stoi(out.substr(at + 6)));
  TZRNBitmap b(nullptr);
  EXPECT_TRUE(LOADPICTURE(&b, base + "/padded.bin|512"));
  EXPECT_EQ(b.Picture.Width(), 3);
  EXPECT_EQ(b.Picture.Bitmap.pixel(1, 1), rgb_colour(0, 0, 255));
  TZRNBitmap plain(nullptr);
  EXPECT_FALSE(LOADPICTURE(&plain, base + "/padded.bin"));
  // An offset does not rescue a URL whose file is absent from the served directory.
  EXPECT_FALSE(LOADPICTURE(&plain, base + "/missing.bmp|4"));
  server->terminate(std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace zrn
