// The dialog's image list: one image per distinct specification, keys by MD5, the item text
// split, the bottom-left colour masked out and every picture scaled to 16 x 16.
#include <gtest/gtest.h>

#include <QImage>

#include "crypto/md5.h"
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
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
  }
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
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(fill);
    img.setPixel(0, size - 1, qRgb(255, 0, 255));
    const std::string path = m_dir / name;
    EXPECT_TRUE(img.save(QString::fromStdString(path), format));
    return path;
  }
  test::TempDir m_dir;
};

TEST_F(DialogImagesTest, KeyIsMd5OfTheSpecificationWithoutHash) {
  EXPECT_EQ(image_key("#logo"), MD5PRINT(MD5STRING("logo")));
  EXPECT_EQ(image_key("logo"), image_key("#logo"));
  EXPECT_NE(image_key("a.bmp"), image_key("a.bmp,1"));
  EXPECT_EQ(image_key("a.bmp").size(), 32u);
}

TEST_F(DialogImagesTest, EachSpecificationLoadsOnceAndIndexedFormsAreSeparate) {
  const std::string red = picture("red.bmp", qRgb(255, 0, 0));
  const std::string blue = picture("blue.png", qRgb(0, 0, 255), 40, "PNG");
  with_dialog([&](TZRNDialog& d) {
    EXPECT_EQ(dialog_image_list(d), nullptr);
    std::string item;
    int32_t index = 7;
    PARSEIMAGEINDEXFROMTEXT(d, "A|" + red, item, index);
    EXPECT_EQ(item, "A");
    EXPECT_EQ(index, 0);
    PARSEIMAGEINDEXFROMTEXT(d, "B| " + red + " ", item, index);  // the rest is trimmed
    EXPECT_EQ(index, 0);
    PARSEIMAGEINDEXFROMTEXT(d, "C|" + red + ",1", item, index);  // another entry, same file
    EXPECT_EQ(index, 1);
    EXPECT_EQ(IMAGEINDEXOF(d, blue), 2);
    PARSEIMAGEINDEXFROMTEXT(d, "plain", item, index);
    EXPECT_EQ(item, "plain");
    EXPECT_EQ(index, -1);

    const TImageList* list = dialog_image_list(d);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    ASSERT_EQ(d.images->keys.size(), 3u);
    EXPECT_EQ(d.images->keys[0], image_key(red));
    // The bottom-left colour is the mask; the 40 x 40 picture is scaled into the list.
    const QImage* first = list->image(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(first->pixel(0, 15)), 0);
    EXPECT_EQ(first->pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list->image(2)->size(), QSize(16, 16));
    EXPECT_EQ(qBlue(list->image(2)->pixel(8, 8)), 255);
    EXPECT_EQ(ERRNO, 0);
  });
}

TEST_F(DialogImagesTest, FailedLoadStoresNothingAndIsRetried) {
  const std::string later = m_dir / "later.bmp";
  with_dialog([&](TZRNDialog& d) {
    EXPECT_EQ(IMAGEINDEXOF(d, later), -1);
    EXPECT_EQ(IMAGEINDEXOF(d, m_dir / "junk.txt"), -1);
    EXPECT_TRUE(d.images->keys.empty());
    picture("later.bmp", qRgb(0, 255, 0));
    EXPECT_EQ(IMAGEINDEXOF(d, later), 0);
    // Icon containers are not read here: no image, whatever the file holds.
    picture("icon.ico", qRgb(0, 255, 0), 16, "BMP");
    EXPECT_EQ(IMAGEINDEXOF(d, m_dir / "icon.ico"), -1);
    EXPECT_EQ(ERRNO, 0);
  });
}

}  // namespace
}  // namespace zrn
