// Element state verbs on a shown dialog, in-process on the offscreen platform: FOCUS moves the
// focus (and @FOCUS follows it, an EDIT with EXIT queues its exit), DISABLE stops clicks,
// HIDE and SHOW, SETPOS and @DLGPOS as inverses in design units, a popup menu's events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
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

class ElementState : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
  test::RunResult run(const std::string& script) { return test::run_with_groups(script, {&dialogs_group()}); }
};

TEST_F(ElementState, FocusMovesAndExitIsQueued) {
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,240,120\nDIALOG ADD,EDIT,E1,10,10,100,20,,,EXIT\n"
      "DIALOG ADD,EDIT,E2,40,10,100,20\nDIALOG SHOW\n"
      "DIALOG FOC,E1\nWAIT 0.1\nWRITELINE CONSOLE,[@FOCUS()]\n"
      "DIALOG FOCUS,E2\nWAIT 0.1\nWRITELINE CONSOLE,[@FOCUS()][@EVENT()]\n");
  EXPECT_EQ(r.out, "[E1]\r\n[E2][E1EXIT]\r\n");
}

// A disabled button takes no click; enabled again it does. Hidden, its widget is not shown.
TEST_F(ElementState, DisableHideShow) {
  int clicked_while_disabled = 0;
  test::later(100, [&](TZRNDialog& d) {
    TControl* b = d.element("B1");
    QWidget* w = b->widget();
    EXPECT_FALSE(b->Enabled());
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(w->window(), w->rect().center()));
    clicked_while_disabled = static_cast<int>(EVENTBUF.size());
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,240,120\nDIALOG ADD,BUTTON,B1,10,10,80,24\nDIALOG SHOW\n"
      "DIALOG DISABLE,B1\nWAIT 0.4\nDIALOG ENABLE,B1\nDIALOG HIDE,B1\n"
      "WRITELINE CONSOLE,[@EVENT()][@WINPOS(~B1,W)]\nDIALOG SHOW,B1\n");
  EXPECT_EQ(clicked_while_disabled, 0);
  EXPECT_EQ(r.out, "[][80]\r\n");
}

// SETPOS and @DLGPOS are inverses in design units with a design resolution set; a name of no
// element is no error, a malformed name is 23.
TEST_F(ElementState, SetPosAndDlgPosInDesignUnits) {
  const test::RunResult r = run(
      "OPTION SCALE,48\nDIALOG CREATE,Main,-1,0,240,120\nDIALOG ADD,BUTTON,B1,10,10,80,24\n"
      "DIALOG SETPOS,B1,30,-1,-1,-1\nWRITELINE CONSOLE,[@DLGPOS(B1,TLWH)]\n"
      "DIALOG SETPOS,B1,-1,-1,50,-1\nWRITELINE CONSOLE,[@DLGPOS(B1,TLWH)][@DLGPOS(NOSUCH,W)]\n"
      "OPTION ERRORTRAP,E\nDIALOG SETPOS,1X,1,1,1,1\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n");
  EXPECT_EQ(r.out, "[30|10|80|24]\r\n[30|10|50|24][0]\r\n[23]\r\n");
}

// A popup's entry without a name queues its caption + MENU, a named one its name; "<" closes a
// submenu; an empty caption is 14 and shows nothing.
TEST_F(ElementState, PopupMenuEvents) {
  test::later(100, [](TZRNDialog& d) {
    ASSERT_NE(d.popup_menu, nullptr);
    const QList<QAction*> top = d.popup_menu->actions();
    ASSERT_EQ(top.size(), 3);  // File>, Quit, q:Exit
    ASSERT_NE(top[0]->menu(), nullptr);
    top[0]->menu()->actions()[0]->trigger();  // &Open
    top[2]->trigger();                        // q:Exit
    d.popup_menu->close();
  });
  const test::RunResult r = run(
      "DIALOG CREATE,Main,-1,0,240,120\nDIALOG SHOW\n"
      "DIALOG POPUP,File>|&Open;Ctrl+O|Save|<|Quit|q:E&xit,10,10\nWAIT 0.4\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@EVENT()]\n"
      "OPTION ERRORTRAP,E\nDIALOG POPUP,A||;x\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n");
  EXPECT_EQ(r.out, "[OPENMENU][Q][]\r\n[14]\r\n");
}

}  // namespace
}  // namespace zrn
