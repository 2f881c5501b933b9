// Dialog events from real Qt input, in-process on the offscreen platform: the help and cancel
// keys, a modal showing ended by a click, RESIZE only when the client size changes, dropped
// files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdlib>

#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/system_messages.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/dialogs/shown_dialog.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

using test::later;

void pump() { QCoreApplication::processEvents(); }

QWindow* window_of(TZRNDialog& d) { return d.widget()->windowHandle(); }

class DialogEvents : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
  test::RunResult run(const std::string& script) { return test::run_with_groups(script, {&dialogs_group()}); }
};

// F1 queues HELPBUTTON once a button is named HELP, Esc CANCELBUTTON once one is named CANCEL,
// wherever the focus is; auto-repeated releases count once.
TEST_F(DialogEvents, HelpAndCancelKeys) {
  later(100, [](TZRNDialog& d) {
    QTest::keyClick(window_of(d), Qt::Key_F1);
    QTest::keyClick(window_of(d), Qt::Key_Escape);
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,200,100\nDIALOG ADD,EDIT,E1,10,10,100,20\n"
      "DIALOG ADD,BUTTON,Help,40,10\nDIALOG ADD,BUTTON,Cancel,40,90\nDIALOG SHOW\n"
      "WAIT 0.4\nWRITELINE CONSOLE,[@EVENT()][@EVENT()][@EVENT()]\n");
  EXPECT_EQ(r.out, "[HELPBUTTON][CANCELBUTTON][]\r\n");
}

// A click on a button of a modal dialog ends SHOWMODAL: the click, then CLOSE, and the dialog is
// hidden but stays in the list.
TEST_F(DialogEvents, ShowModalEndedByClick) {
  ::unsetenv("ZRNRUN_NONINTERACTIVE");
  later(150, [](TZRNDialog& d) {
    QWidget* ok = d.element("OK")->widget();
    QTest::mouseClick(window_of(d), Qt::LeftButton, Qt::NoModifier, ok->mapTo(ok->window(), ok->rect().center()));
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,200,100\nDIALOG CREATE,Box,-1,0,150,80\n"
      "DIALOG ADD,BUTTON,OK,10,10,60,24\nDIALOG SHOWMODAL\n"
      "WRITELINE CONSOLE,[@EVENT(D)][@EVENT(D)][@DLGTEXT()]\n");
  ::setenv("ZRNRUN_NONINTERACTIVE", "1", 1);
  EXPECT_EQ(r.out, "[OKBUTTON|1][CLOSE|1][Box]\r\n");
}

// RESIZE only when the client size changed; a move alone queues nothing.
TEST_F(DialogEvents, ResizeOnlyOnClientSizeChange) {
  later(100, [](TZRNDialog& d) {
    d.SetBounds(d.Left() + 5, d.Top() + 5, d.Width(), d.Height());
    d.SetBounds(d.Left(), d.Top(), d.Width() + 20, d.Height());
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,200,100,RESIZABLE\nDIALOG SHOW\nWAIT 0.3\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@DLGPOS(,W)]\n");
  EXPECT_EQ(r.out, "[RESIZE][][220]\r\n");
}

// Dropped files reach the script as DRAGDROP, their names through LIST DROPFILES in drop order.
TEST_F(DialogEvents, DroppedFiles) {
  later(100, [](TZRNDialog& d) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/b.txt"), QUrl::fromLocalFile("/tmp/a.txt")});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QWidget* target = d.container_widget();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QApplication::sendEvent(target, &drop);
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,200,100,DRAGDROP\nDIALOG SHOW\nWAIT EVENT,2\n"
      "WRITELINE CONSOLE,[@EVENT()]\nLIST CREATE,1\nLIST DROPFILES,1\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n");
  EXPECT_EQ(r.out, "[DRAGDROP]\r\n[/tmp/b.txt\r\n/tmp/a.txt\r\n]\r\n");
}

// The session's end-of-session query runs the shutdown label in a fresh frame (the running
// level's variables untouched and unseen), then ends the run at every level; without the label
// it refuses and the run goes on.
TEST_F(DialogEvents, ShutdownQuery) {
  bool answer = false;
  QTimer::singleShot(100, [&] { answer = run_shutdown_query(); });
  const test::RunResult r = run(
      "%A = main\nDIALOG CREATE,Main,-1,0,200,100\nINNER\nWRITELINE CONSOLE,not reached\nEXIT\n"
      ":INNER\n%A = inner\nWAIT 1\nWRITELINE CONSOLE,not reached either\nEXIT\n"
      ":CLOSE\nWRITELINE CONSOLE,[shutdown][%A]\nEXIT\n");
  EXPECT_TRUE(answer);
  EXPECT_EQ(r.out, "[shutdown][]\r\n");

  answer = true;
  QTimer::singleShot(100, [&] { answer = run_shutdown_query(); });
  const test::RunResult refused = run("DIALOG CREATE,Main,-1,0,200,100\nWAIT 0.3\nWRITELINE CONSOLE,goes on\n");
  EXPECT_FALSE(answer);
  EXPECT_EQ(refused.out, "goes on\r\n");
}

}  // namespace
}  // namespace zrn
