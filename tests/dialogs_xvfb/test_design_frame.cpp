// A DESIGN dialog's frame on a real display, moved and resized by the X server's pointer and
// moved by its keyboard (xdotool, as a user would): each finished drag and each arrow key queues
// the element's CHANGE, and @DLGPOS reads the new place and size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "controls/design_handle.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

// Plays the user against a running script: single-shot timers are armed first, then the script
// starts and its waits let the pump fire them. The first timer drags B1's design frame by its
// inside, the second by its bottom right corner, and the third presses an arrow key. Every step
// builds on the geometry the one before it left, so the expected output holds only in that order.
bool xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void pump() { QCoreApplication::processEvents(); }

QStringList at(QPoint p) { return {QString::number(p.x()), QString::number(p.y())}; }

// Presses at `from` (frame coordinates), drags by (dx, dy) in steps and releases.
bool drag(TZRNHandle* h, QPoint from, int dx, int dy) {
  // Mapped once, before the button goes down: the same frame point mapped again later would shift
  // with a frame that has moved.
  const QPoint start = h->widget()->mapToGlobal(from);
  bool ok = xdotool(QStringList{"mousemove", "--sync"} + at(start));
  // This thread is blocked while xdotool runs, so these waits are what lets Qt handle the pointer
  // events before the next step.
  QTest::qWait(100);
  ok = ok && xdotool({"mousedown", "1"});
  QTest::qWait(100);
  for (int i = 1; i <= 4 && ok; ++i) {
    // Scaling from the start in integers keeps the last step exact: dy = 10 gives 2, 5, 7, 10.
    ok = xdotool(QStringList{"mousemove", "--sync"} + at(start + QPoint(dx * i / 4, dy * i / 4)));
    QTest::qWait(50);
  }
  ok = ok && xdotool({"mouseup", "1"});
  QTest::qWait(200);
  return ok;
}

TEST(RealDisplayDialogs, DesignFrameMovedAndResized) {
  test::ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";
  install_dialog_module();
  set_message_pump(&pump);

  bool moved = false, resized = false, keyed = false;
  auto frame = [] { return dialog_at(0) ? dialog_at(0)->design_handle : nullptr; };
  QTimer::singleShot(400, [&] {
    TZRNHandle* h = frame();
    if (!h || !QTest::qWaitForWindowExposed(dialog_at(0)->widget()->windowHandle(), 3000)) return;
    moved = drag(h, QPoint(50, 14), 20, 10);
  });
  // The waits in one drag add up to 600 ms, which fits the 1200 ms between timers; a longer drag
  // would have this callback fire inside its qWait.
  QTimer::singleShot(1600, [&] {
    if (TZRNHandle* h = frame()) resized = drag(h, QPoint(h->Width() - 2, h->Height() - 2), 30, 6);
  });
  QTimer::singleShot(2800, [&] {
    TZRNHandle* h = frame();
    if (!h) return;
    h->SetFocus();
    QTest::qWait(100);
    keyed = xdotool({"key", "Right"});
    QTest::qWait(200);
  });
  // B1 starts at top 20, left 30, sized 100 by 24. Moving by (20, 10) gives 30|50, resizing by
  // (30, 6) gives 130|30, and the Right key adds one to left.
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200,DESIGN\n"
      "DIALOG ADD,BUTTON,B1,20,30,100,24\n"
      "DIALOG SHOW\nDIALOG ATTACH,B1\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGPOS(B1,TLWH)]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGPOS(B1,TLWH)]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGPOS(B1,TLWH)]\n",
      {&dialogs_group()});
  EXPECT_TRUE(moved && resized && keyed) << "xdotool drove the pointer and keyboard";
  EXPECT_EQ(r.out,
            "[B1CHANGE][30|50|100|24]\r\n"
            "[B1CHANGE][30|50|130|30]\r\n"
            "[B1CHANGE][30|51|130|30]\r\n");
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "no grab outlives the dialog";
}

}  // namespace
}  // namespace zrn
