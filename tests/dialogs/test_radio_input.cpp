// A RADIO picked by a real Qt click on a shown dialog, in-process on the offscreen platform: the
// click reaches WAIT EVENT as the element's CLICK and @DLGTEXT reports the picked item; the
// script's own SET queues nothing.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWindow>

#include "controls/radio_group.h"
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

TEST(RadioInput, ClickPicksAButton) {
  test::ui_app();
  install_dialog_module();
  set_message_pump(&pump);
  test::later(150, [](TZRNDialog& dialog) {
    TZRNDialog* d = &dialog;
    auto* radio = static_cast<TZRNRadio*>(d->element("R1"));
    QWidget* button = radio->Button(2)->widget();
    const QPoint at = button->mapTo(button->window(), QPoint(8, button->height() / 2));
    QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  }, true);
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,200,150\n"
      "DIALOG ADD,RADIO,R1,10,10,120,,Size,Small|Medium|Large,small,,CLICK\n"
      "DIALOG SHOW\n"
      "DIALOG SET,R1,medium\n"
      "WAIT EVENT\n"
      "WRITELINE CONSOLE,[@EVENT()][@DLGTEXT(R1)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[R1CLICK][Large]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

}  // namespace
}  // namespace zrn
