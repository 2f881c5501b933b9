// Real Qt input on a shown dialog, in-process on the offscreen platform: a click on a BUTTON and
// typing into an EDIT reach WAIT EVENT as their events; the script's own SET queues nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/dialogs/shown_dialog.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

// Input goes to dialog 0 once it is on screen.
void later(int ms, std::function<void(TZRNDialog&)> act) { test::later(ms, std::move(act), true); }

void pump() { QCoreApplication::processEvents(); }

// The element's centre in its window's coordinates, and the window.
QWindow* window_of(TControl* c, QPoint& at) {
  QWidget* w = c->widget();
  at = w->mapTo(w->window(), w->rect().center());
  return w->window()->windowHandle();
}

// After `ms`, once the script is waiting, runs `act` on the first dialog.
class DialogInput : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
};

TEST_F(DialogInput, ClickAndTypingBecomeEvents) {
  later(100, [](TZRNDialog& d) {
    QPoint at;
    QWindow* win = window_of(d.element("OK"), at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, at);
  });
  later(300, [](TZRNDialog& d) {
    auto* e = static_cast<TWinControl*>(d.element("E1"));
    e->SetFocus();
    QTest::keyClicks(e->widget(), "hi");
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,200,100\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24,Ok\n"
      "DIALOG ADD,EDIT,E1,40,10,100,20,,,CHANGE\n"
      "DIALOG SHOW\n"
      "DIALOG SET,E1,set by script\n"
      "WAIT EVENT\n"
      "WRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT\n"
      "WRITELINE CONSOLE,[@EVENT()][@DLGTEXT(E1)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[OKBUTTON]\r\n[E1CHANGE][set by scripthi]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

// Two clicks before the script looks queue the button's event once; another name in between
// lets the second through.
TEST_F(DialogInput, RepeatedClickQueuedOnce) {
  later(100, [](TZRNDialog& d) {
    QPoint ok_at, two_at;
    QWindow* win = window_of(d.element("OK"), ok_at);
    window_of(d.element("Two"), two_at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, ok_at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, ok_at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, two_at);
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, ok_at);
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,200,100\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24,Ok\n"
      "DIALOG ADD,BUTTON,Two,40,10,80,24\n"
      "DIALOG SHOW\n"
      "WAIT 0.5\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@EVENT()][@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[OKBUTTON][TWOBUTTON][OKBUTTON][]\r\n");
}

}  // namespace
}  // namespace zrn
