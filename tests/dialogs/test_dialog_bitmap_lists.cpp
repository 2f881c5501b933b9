// BITLIST and BITCOMBO elements through the list layer: items split into text and image, the
// image travelling with its item in sorted elements, list errors before any change, the item
// drawing (picture at x 4 centred in its row, text behind it), HEIGHT and the values.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QTreeWidget>

#include "controls/bit_list.h"
#include "controls/list_view.h"
#include "dialogs/bitmap_list_setup.h"
#include "dialogs/dialog_images.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "platform/ui/menu.h"
#include "engine/api.h"
#include "support/string_list.h"
#include "tests/common/test_files.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

class BitmapLists : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    red = picture("red.bmp", qRgb(255, 0, 0));
    blue = picture("blue.bmp", qRgb(0, 0, 255));
  }
  std::string picture(const std::string& name, QRgb fill) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(fill);
    img.setPixel(0, 15, qRgb(255, 0, 255));  // the bottom-left colour is the transparent one
    const std::string path = m_dir / name;
    EXPECT_TRUE(img.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  // Runs the lines after a dialog is made, then looks at the dialog before the run ends.
  test::RunResult run(const std::string& lines, const std::function<void(TZRNDialog&)>& look) {
    return test::run_with_groups("DIALOG CREATE,Lists,-1,0,300,300\n" + lines, {&dialogs_group()}, {},
                                 [&](test::RunResult&) {
                                   TZRNDialog* d = dialog_at(0);
                                   ASSERT_NE(d, nullptr);
                                   look(*d);
                                 });
  }
  test::TempDir m_dir;
  std::string red, blue;
};

// Regression: in a sorted element the image index went to whichever item sat at the insertion
// index afterwards; it now stays with the item it was given for.
TEST_F(BitmapLists, SortedItemsKeepTheirImages) {
  const std::string lines =
      "DIALOG ADD,BITLIST,B1,10,10,150,150,,SORTED\n"
      "DIALOG ADD,BITCOMBO,C1,170,10,150,,,,SORTED\n"
      "LIST ADD,B1,pear|" + red + "\nLIST ADD,B1,apple|" + blue + "\nLIST ADD,B1,fig\n"
      "LIST SEEK,B1,0\nLIST INSERT,B1,banana|" + red + "\nLIST SEEK,B1,1\nLIST PUT,B1,zebra|" + blue + "\n"
      "LIST ADD,C1,pear|" + red + "\nLIST ADD,C1,apple|" + blue + "\n"
      "WRITELINE CONSOLE,[@TEXT(B1)]\n";
  const test::RunResult r = run(lines, [&](TZRNDialog& d) {
    auto* b = dynamic_cast<TZRNBitList*>(d.element("B1"));
    auto* c = dynamic_cast<TZRNBitCombo*>(d.element("C1"));
    ASSERT_TRUE(b && c);
    const int32_t red_index = IMAGEINDEXOF(d, red), blue_index = IMAGEINDEXOF(d, blue);
    ASSERT_EQ(b->count(), 4);
    std::string seen;
    for (int32_t i = 0; i < b->count(); ++i) {
      const int32_t img = b->GETIMAGEINDEX(i);
      seen += b->item(i) + (img == red_index ? ":red " : img == blue_index ? ":blue " : ":none ");
    }
    EXPECT_EQ(seen, "apple:blue fig:none pear:red zebra:blue ") << "banana, renamed zebra, moved with its new image";
    EXPECT_EQ(c->item(0), "apple");
    EXPECT_EQ(c->GETIMAGEINDEX(0), blue_index);
    EXPECT_EQ(c->GETIMAGEINDEX(1), red_index);
  });
  EXPECT_EQ(r.out, "[apple\nfig\npear\nzebra\n]\r\n");
}

// Positions are checked before anything changes: a refused index adds no item and sets no image.
TEST_F(BitmapLists, BadPositionsChangeNothing) {
  run("DIALOG ADD,BITLIST,B1\n", [&](TZRNDialog& d) {
    auto* b = dynamic_cast<TZRNBitList*>(d.element("B1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ADDITEM("one", 3), 0) << "the position of the item";
    EXPECT_THROW(b->INSERTITEM(5, "x", 1), EStringListError);
    EXPECT_THROW(b->PUTITEM(1, "x", 1), EStringListError);
    EXPECT_EQ(b->count(), 1);
    EXPECT_EQ(b->GETIMAGEINDEX(0), 3);
    EXPECT_EQ(b->GETIMAGEINDEX(1), -1);
    b->SETIMAGEINDEX(4, 2);  // no such item: nothing
    b->PUTITEM(0, "ONE", 3);
    EXPECT_EQ(b->item(0), "ONE");
  });
}

// The row: picture at x 4, one pixel below the top of an 18-pixel row for a 16-pixel picture;
// text starts 4 pixels behind it.
TEST_F(BitmapLists, ItemDrawing) {
  run("DIALOG ADD,BITLIST,B1,10,10,150,150\nLIST ADD,B1,AAAA|" + red + "\nLIST ADD,B1,plain\n", [&](TZRNDialog& d) {
    auto* b = dynamic_cast<TZRNBitList*>(d.element("B1"));
    ASSERT_NE(b, nullptr);
    auto* w = static_cast<QListWidget*>(b->widget());
    const QRect row = w->visualItemRect(w->item(0));
    EXPECT_EQ(row.height(), 18);
    const QImage shot = w->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(4, row.top() + 1)), QColor(255, 0, 0)) << "picture's top-left";
    EXPECT_EQ(QColor(shot.pixel(19, row.top() + 16)), QColor(255, 0, 0)) << "picture's bottom-right";
    EXPECT_EQ(QColor(shot.pixel(4, row.top() + 16)), QColor(shot.pixel(2, row.top() + 16))) << "masked corner";
    EXPECT_NE(QColor(shot.pixel(4, row.top())), QColor(255, 0, 0)) << "row top stays clear";
    EXPECT_NE(QColor(shot.pixel(20, row.top() + 8)), QColor(255, 0, 0)) << "picture ends at x 20";
  });
}

// A menu entry's picture comes from the dialog's image list once the dialog is shown.
TEST_F(BitmapLists, MenuEntryPictures) {
  run("DIALOG ADD,MENU,&File,Open1:&Open;Ctrl+O;" + red + "|Plain1:Plain\nDIALOG SHOW\n", [&](TZRNDialog& d) {
    TComponent* open = d.FindComponent("Open1");
    TComponent* plain = d.FindComponent("Plain1");
    ASSERT_TRUE(open && plain);
    EXPECT_EQ(static_cast<TMenuItem*>(open)->ImageIndex, IMAGEINDEXOF(d, red));
    EXPECT_FALSE(static_cast<TMenuItem*>(open)->action()->icon().isNull());
    EXPECT_TRUE(static_cast<TMenuItem*>(plain)->action()->icon().isNull());
    EXPECT_EQ(static_cast<TMenuItem*>(open)->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  });
}

// A TABLE row given a picture shows it from the dialog's image list.
TEST_F(BitmapLists, TableRowPictures) {
  run("DIALOG ADD,TABLE,T1,10,10,200,100,Name|Size\nLIST ADD,T1,a@TAB()1|" + red + "\nLIST ADD,T1,b\n",
      [&](TZRNDialog& d) {
        auto* t = dynamic_cast<TZRNListView*>(d.element("T1"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->row(0).image_index, IMAGEINDEXOF(d, red));
        EXPECT_EQ(t->row(0).sub_items, std::vector<std::string>{"1"});
        auto* tree = static_cast<QTreeWidget*>(t->widget());
        EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
        EXPECT_TRUE(tree->topLevelItem(1)->icon(0).isNull());
      });
}

// HEIGHT: characters 7 to 21 as a whole number; none, too large or not above 0 gives 18.
TEST(BitmapListOptions, ItemHeight) {
  struct Row { const char* word; int32_t height; };
  const Row rows[] = {{"HEIGHT24", 24},        {"HEIGHT 30 ", 30},        {"HEIGHT", 18},
                      {"HEIGHTx", 18},         {"HEIGHT0", 18},           {"HEIGHT-5", 18},
                      {"HEIGHT99999999999", 18}, {"HEIGHT2147483647", 2147483647}};
  for (const Row& r : rows) EXPECT_EQ(item_height_option(r.word), r.height) << r.word;
}

// Values: a BITCOMBO reads as all its items, SET replaces them, CLEAR empties it; a BITLIST reads
// as its current item like a LIST.
TEST_F(BitmapLists, Values) {
  const test::RunResult r = run(
      "DIALOG ADD,BITCOMBO,C1,10,10,,,one@CR()@LF()two\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
      "DIALOG CLEAR,C1\nWRITELINE CONSOLE,[@COUNT(C1)]\n"
      "DIALOG ADD,BITLIST,B1,40,10,,,,HEIGHT30\nLIST ADD,B1,x|" + red + "\nLIST SEEK,B1,0\n"
      "WRITELINE CONSOLE,[@DLGTEXT(B1)][@ITEM(B1)]\n",
      [&](TZRNDialog&) {});
  EXPECT_EQ(r.out, "[one\ntwo\n]\r\n[0]\r\n[x][x]\r\n");
}

}  // namespace
}  // namespace zrn
