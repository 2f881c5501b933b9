// The mouse-over protocol across two BITMAP elements of a shown dialog, with real Qt mouse moves:
// entering the second sends the first its leave before the second's enter, so the events come in
// pairs and in order; the wait loop sends the last holder its leave once the mouse is elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/dialogs/shown_dialog.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

void pump() { QCoreApplication::processEvents(); }

QPoint centre_of(TZRNDialog& d, const char* name) {
  QWidget* w = d.element(name)->widget();
  return w->mapTo(w->window(), w->rect().center());
}

TEST(MouseOverPairs, TwoBitmapsInOrder) {
  test::ui_app();
  install_dialog_module();
  set_message_pump(&pump);
  test::later(100, [](TZRNDialog& d) {
    QWindow* win = d.widget()->windowHandle();
    QTest::mouseMove(win, QPoint(150, 90));
    QTest::mouseMove(win, centre_of(d, "B1"));
    QTest::mouseMove(win, centre_of(d, "B1") + QPoint(1, 1));
    QTest::mouseMove(win, centre_of(d, "B2"));
    QTest::mouseMove(win, centre_of(d, "B2") + QPoint(1, 1));
    QTest::mouseMove(win, QPoint(150, 90));
  }, true);
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,200,120\n"
      "DIALOG ADD,BITMAP,B1,10,10,40,40,,,MOUSEOVER\n"
      "DIALOG ADD,BITMAP,B2,10,80,40,40,,,MOUSEOVER\n"
      "DIALOG SHOW\nWAIT 0.6\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@EVENT()][@EVENT()][@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[B1ENTER][B1LEAVE][B2ENTER][B2LEAVE][]\r\n");
}

}  // namespace
}  // namespace zrn
