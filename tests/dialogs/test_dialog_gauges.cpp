// Gauges and pickers in-process: real clicks on a shown dialog queue the click events of the
// CLICK option (the colour grid with the button it was clicked with, the calendar with its new
// date), a scope with CLICK still queues nothing, a scope runs only while messages are pumped and
// stands still in a DESIGN dialog, and the clock panel is blank until its first tick.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <initializer_list>
#include <string>

#include "controls/month_calendar.h"
#include "controls/scope.h"
#include "controls/time_box.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

void pump() { QCoreApplication::processEvents(); }

// The argument block of DIALOG ADD: each item followed by a NUL.
std::string block(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b;
}

void later(int ms, std::function<void(TZRNDialog&)> act) {
  QTimer::singleShot(ms, [act] {
    if (TZRNDialog* d = dialog_at(0)) act(*d);
  });
}

void click(TZRNDialog& d, const char* name, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* w = d.element(name)->widget();
  QTest::mouseClick(w->window()->windowHandle(), button, Qt::NoModifier, w->mapTo(w->window(), QPoint(x, y)));
}

class DialogGaugeClicks : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
};

// The colour grid's clicks carry their button (RIGHT stays visible to @CLICK(B)); the calendar's
// click is queued before the date moves to the clicked day; a scope never clicks.
TEST_F(DialogGaugeClicks, ClicksQueueTheirEvents) {
  later(100, [](TZRNDialog& d) { click(d, "SC1", 10, 10); });
  later(150, [](TZRNDialog& d) { click(d, "CG1", 60, 30, Qt::RightButton); });
  later(250, [](TZRNDialog& d) {
    auto* cal = static_cast<TZRNCalendar*>(d.element("CA1"));
    const TRect r = cal->cell_rect(3, 3);  // January 2023: the 18th
    click(d, "CA1", r.Left + 2, r.Top + 2);
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,400,300\n"
      "DIALOG ADD,SCOPE,SC1,10,250,100,40,50,,CLICK\n"
      "DIALOG ADD,COLORGRID,CG1,10,10,100,100,RED,,CLICK\n"
      "DIALOG ADD,CALENDAR,CA1,120,10,185,108,44936,,CLICK\n"
      "DIALOG SHOW\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()][@CLICK(B)][@DLGTEXT(CG1)]\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(CA1)]\n"
      "WAIT 0.2\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[CG1CLICK][RIGHT][TEAL]\r\n[CA1CLICK][44944]\r\n[]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

// The scope's steps come from a main-thread timer: none while the script runs without pumping,
// several in a WAIT; a DESIGN dialog's scope has no running timer.
TEST_F(DialogGaugeClicks, ScopeTicksOnlyWhileMessagesArePumped) {
  int ticks = 0;
  later(50, [&ticks](TZRNDialog& d) {
    static_cast<TZRNScope*>(d.element("SC1"))->OnUpdate = [&ticks](TComponent*) { ++ticks; };
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,SCOPE,SC1,10,10,100,40,50,,FAST\n"
      "DIALOG SHOW\nWAIT 0.5\n",
      {&dialogs_group()});
  EXPECT_GT(ticks, 5) << "fast scope: a step every 10 ms while the script waits";

  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Design", 10, 10, 300, 200, "DESIGN");
  ERRNO = 0;
  d.CREATECONTROL(block({"SCOPE", "SC1", "10", "10", "100", "40"}));
  auto* s = dynamic_cast<TZRNScope*>(d.element("SC1"));
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Active());
  EXPECT_FALSE(s->timer_enabled()) << "design.stands_still";
}

// The clock panel shows one blank until its first tick a second later, then the time of day;
// without seconds the short time format.
TEST_F(DialogGaugeClicks, ClockPanelTicks) {
  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Clock", 10, 10, 300, 200, "");
  d.CREATECONTROL(block({"TIME", "TM1", "10", "10", "100", "24", "", "NOSECS"}));
  d.CREATECONTROL(block({"TIME", "TM2", "40", "10"}));
  auto* short_clock = dynamic_cast<TZRNTimeBox*>(d.element("TM1"));
  auto* long_clock = dynamic_cast<TZRNTimeBox*>(d.element("TM2"));
  ASSERT_NE(short_clock, nullptr);
  ASSERT_NE(long_clock, nullptr);
  EXPECT_EQ(long_clock->Caption(), " ");
  QTest::qWait(1200);
  EXPECT_EQ(long_clock->Caption().size(), 8u) << long_clock->Caption();   // hh:nn:ss
  EXPECT_EQ(short_clock->Caption().size(), 5u) << short_clock->Caption(); // hh:nn
  EXPECT_EQ(time_of_day_text(0.75, true), "18:00:00");
  EXPECT_EQ(time_of_day_text(0.75, false), "18:00");
}

// While the design frame holds the mouse, a press on another element reaches that element (its
// design click detaches the frame); the frame's own drag queues the attached element's CHANGE.
TEST_F(DialogGaugeClicks, DesignPressForwardedToTheElementBelow) {
  later(150, [](TZRNDialog& d) {
    QWidget* b2 = d.element("B2")->widget();
    QTest::mousePress(b2->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, b2->mapTo(b2->window(), QPoint(10, 10)));
    QTest::mouseRelease(b2->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, b2->mapTo(b2->window(), QPoint(10, 10)));
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200,DESIGN\n"
      "DIALOG ADD,BUTTON,B1,20,30,100,24\n"
      "DIALOG ADD,BUTTON,B2,100,30,100,24\n"
      "DIALOG SHOW\nDIALOG ATTACH,B1\n"
      "WAIT EVENT,3\nWRITELINE CONSOLE,[@EVENT()][@CLICK(N)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[B2CLICK][B2]\r\n");
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Regression: a press on a drawn element travelled on to the dialog behind it, so a dialog that
// hears its own presses (CLICK, DESIGN) queued its CLICK before the element's event.
TEST_F(DialogGaugeClicks, PressOnElementIsNotTheDialogs) {
  later(150, [](TZRNDialog& d) { click(d, "CG1", 10, 10); });
  later(250, [](TZRNDialog& d) { click(d, "B1", 10, 10); });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200,CLICK\n"
      "DIALOG ADD,COLORGRID,CG1,10,10,100,100,,,CLICK\n"
      "DIALOG ADD,BUTTON,B1,10,150,80,24\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,3\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,3\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT 0.2\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[CG1CLICK]\r\n[B1BUTTON]\r\n[]\r\n");
}

// An INVISIBLE dialog shows a pie chart through its outline only: the corners of its rectangle
// stay see-through, its body does not.
TEST_F(DialogGaugeClicks, InvisibleDialogTakesThePieOutline) {
  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Pie", 10, 10, 300, 200, "INVISIBLE");
  d.CREATECONTROL(block({"PIECHART", "PC1", "20", "30", "128", "64", "40"}));
  ASSERT_NE(d.element("PC1"), nullptr);
  d.DOINVISIBLE();
  const int dy = d.Height() - d.ClientHeight();
  EXPECT_TRUE(d.window_region.contains(QPoint(30 + 64, 20 + 30 + dy))) << "body";
  EXPECT_FALSE(d.window_region.contains(QPoint(30, 20 + dy))) << "top-left corner";
  EXPECT_FALSE(d.window_region.contains(QPoint(30 + 127, 20 + 63 + dy))) << "bottom-right corner";
}

}  // namespace
}  // namespace zrn
