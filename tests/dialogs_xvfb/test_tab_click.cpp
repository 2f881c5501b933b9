// A tab strip on a shown dialog, clicked by the X server's pointer (xdotool moves and clicks it,
// as a user's mouse would): the tab is chosen and one click event named after it is queued.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "controls/tab_strip.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

// True only when xdotool starts, ends within ten seconds and exits normally with code 0; a failed
// start also makes waitForFinished return false.
bool run_xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void pump() { QCoreApplication::processEvents(); }

// The screen position of the middle of a tab.
QPoint tab_on_screen(TMacTab* t, int index) {
  // LAYOUT needs a canvas, so a throwaway one-pixel image supplies it; the rectangles come back in
  // tabs.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  TCanvas canvas(&painter);
  TRect header;
  TMacTab::TabRects tabs{};
  t->LAYOUT(canvas, header, tabs);
  const TRect& r = tabs[static_cast<size_t>(index)];
  // Only x comes from the rectangle (Left 100 and Right 160 give 130); y is fixed at 12 pixels
  // below the widget's top.
  return t->widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, 12));
}

TEST(RealDisplayDialogs, PointerChoosesTab) {
  test::ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";
  install_dialog_module();
  set_message_pump(&pump);

  bool clicked = false;
  int32_t chosen = -1;
  // The script run below holds this thread until it ends, so the click is scheduled first and
  // fires while events are pumped. An early return leaves clicked false and chosen -1, which fails
  // the checks.
  QTimer::singleShot(300, [&] {
    TZRNDialog* d = dialog_at(0);
    if (!d) return;
    auto* t = static_cast<TMacTab*>(d->element("T1"));
    if (!QTest::qWaitForWindowExposed(d->widget()->windowHandle(), 3000)) return;
    const QPoint p = tab_on_screen(t, 2);
    // --sync holds the click back until the pointer has moved. The tab reacts only in the wait
    // that follows, since waiting for the process handles no window events.
    clicked = run_xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                           QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
    (void)QTest::qWaitFor([&] { return t->TabIndex() == 2; }, 3000);
    chosen = t->TabIndex();
  });
  // Tabs count from 0, so index 2 is About. The second @EVENT, a WAIT later, prints [] only if the
  // click queued nothing more.
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,TAB,T1,10,10,260,150,General|Options|About\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@CLICK(N)]\n"
      "WAIT 1\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_TRUE(clicked) << "xdotool clicked";
  EXPECT_EQ(r.out, "[ABOUTCLICK][T1]\r\n[]\r\n") << "one event, named after the chosen tab";
  EXPECT_EQ(chosen, 2);
}

}  // namespace
}  // namespace zrn
