// The dialog window's styles as the window shows them, in-process on the offscreen platform:
// scroll bars around a client area that grows with its controls, dark colours, the INVISIBLE
// shape, and a saved position from the registry that is kept on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QStyle>

#include "dialogs/bitmap_command.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/screen.h"
#include "support/registry/registry.h"
#include "tests/common/test_files.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

class DialogWindow : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    ::setenv("XDG_CONFIG_HOME", (m_home.path() + "/config").c_str(), 1);
    install_dialog_module();
  }
  // Runs the script and looks at dialog 0 before the run ends.
  void run(const std::string& script, const std::function<void(TZRNDialog&)>& look) {
    test::run_with_groups(script, {&dialogs_group()}, {}, [&](test::RunResult&) {
      TZRNDialog* d = dialog_at(0);
      ASSERT_NE(d, nullptr);
      look(*d);
    });
  }
  test::TempDir m_home;
};

TEST_F(DialogWindow, ScrollBarsAroundGrowingClientArea) {
  run("DIALOG CREATE,Scroll,-1,0,200,100,SCROLLBAR\nDIALOG ADD,BUTTON,Far,300,400\n", [](TZRNDialog& d) {
    auto* scroll = d.widget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(d.ClientWidth(), 200);
    EXPECT_EQ(d.ClientHeight(), 100);
    EXPECT_EQ(d.Width(), 200 + bar);
    EXPECT_EQ(d.Height(), 100 + bar);
    // The content reaches the far button: 400 + 64 wide, 300 + 24 high.
    EXPECT_EQ(d.container_widget()->width(), 464);
    EXPECT_EQ(d.container_widget()->height(), 324);
  });
}

TEST_F(DialogWindow, DarkOnDefaultColour) {
  run("DIALOG CREATE,Dark,-1,0,200,100,DARK\n", [](TZRNDialog& d) {
    EXPECT_EQ(d.Color(), 0x202020);
    EXPECT_EQ(d.Font().Color, 0xFFFFFF);
    EXPECT_TRUE(d.dark_face);
  });
  run("DIALOG CREATE,Dark,-1,0,200,100,COLOR RED,DARK\n", [](TZRNDialog& d) {
    EXPECT_EQ(d.Color(), 0x0000FF);  // an explicit colour stays
    EXPECT_FALSE(d.dark_face);
  });
}

TEST_F(DialogWindow, InvisibleShapeHoldsTheElements) {
  run("DIALOG CREATE,Shape,-1,0,200,100,INVISIBLE\nDIALOG ADD,BUTTON,B1,10,20,80,24\nDIALOG SHOW\n",
      [](TZRNDialog& d) {
        const QRegion mask = d.widget()->mask();
        EXPECT_TRUE(mask.contains(QPoint(20, 10)));
        EXPECT_TRUE(mask.contains(QPoint(99, 33)));
        EXPECT_FALSE(mask.contains(QPoint(100, 34)));
        EXPECT_FALSE(mask.contains(QPoint(150, 80)));
      });
}

// Pictures and shapes with their own INVISIBLE option keep only their outline: the key colour
// of a picture and the corners outside a circle are cut away.
TEST_F(DialogWindow, InvisiblePicturesAndShapesKeepTheirOutline) {
  const auto look = [](TZRNDialog& d) {
    const QRegion mask = d.widget()->mask();
    EXPECT_TRUE(mask.contains(QPoint(10, 10)));
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));    // the picture's key colour
    EXPECT_TRUE(mask.contains(QPoint(120, 20)));  // the circle's middle
    EXPECT_FALSE(mask.contains(QPoint(101, 1)));  // outside the circle
  };
  test::run_with_groups(
      "DIALOG CREATE,Shape,-1,0,200,100,INVISIBLE\n"
      "DIALOG ADD,BITMAP,P,0,0,0,0,,,INVISIBLE\nBITMAP DRAW,P,CANVAS,20,20,WHITE\n"
      "BITMAP DRAW,P,BOX,5,5,15,15,RED,RED\n"
      "DIALOG ADD,SHAPE,S,0,100,40,40,RED,,,CIRCLE,INV\nDIALOG SHOW\n",
      {&dialogs_group(), &bitmap_group()}, {}, [&](test::RunResult&) {
        TZRNDialog* d = dialog_at(0);
        ASSERT_NE(d, nullptr);
        look(*d);
      });
}

// A position stored far off the screen (the first run moves its window there) is moved back onto
// the screen by the next run; the stored size is taken as it is.
TEST_F(DialogWindow, SavedPositionKeptOnScreen) {
  run("DIALOG CREATE,W,10,10,200,100,SAVEPOS W,RESIZABLE\nDIALOG SHOW\n"
      "DIALOG SETPOS,,30000,-20000,300,150\n",
      [](TZRNDialog& d) { EXPECT_EQ(d.Width(), 300); });
  run("DIALOG CREATE,W,10,10,200,100,SAVEPOS W,RESIZABLE\nDIALOG SHOW\n", [](TZRNDialog& d) {
    EXPECT_GE(d.Left(), 0);
    EXPECT_GE(d.Top(), 0);
    EXPECT_LT(d.Top(), screen_height());
    EXPECT_LT(d.Left(), screen_width());
    EXPECT_EQ(d.Width(), 300);
    EXPECT_EQ(d.ClientHeight(), 150);
  });
}

}  // namespace
}  // namespace zrn
