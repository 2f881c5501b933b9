// Real Qt input on the standard elements of a shown dialog, in-process on the offscreen platform:
// Enter in EDIT elements with and without ENTER and with MULTI reaches WAIT EVENT as the right
// event or as the default button's; the user's choice in a COMBO, a LIST and a CHECK is a click
// event, the script's own SET of them is none.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "controls/combo.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

void pump() { QCoreApplication::processEvents(); }

void later(int ms, std::function<void(TZRNDialog&)> act) {
  QTimer::singleShot(ms, [act] {
    if (TZRNDialog* d = dialog_at(0)) act(*d);
  });
}

// Focuses the element and clicks a key into the dialog's window.
void key_into(TZRNDialog& d, const char* name, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  auto* e = static_cast<TWinControl*>(d.element(name));
  e->SetFocus();
  pump();
  QTest::keyClick(d.widget()->windowHandle(), key, mods);
}

class ElementKeys : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
};

TEST_F(ElementKeys, EnterInEdits) {
  later(100, [](TZRNDialog& d) { key_into(d, "E1", Qt::Key_Return); });
  later(250, [](TZRNDialog& d) {
    key_into(d, "E3", Qt::Key_Return);
    key_into(d, "E2", Qt::Key_Return);
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,BUTTON,OK,150,10,80,24,Ok,,DEFAULT\n"
      "DIALOG ADD,EDIT,E1,10,10,100,20,,,ENTER\n"
      "DIALOG ADD,EDIT,E2,40,10,100,20\n"
      "DIALOG ADD,EDIT,E3,70,10,100,60,,,MULTI,ENTER\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(E3)][@DLGTEXT(E1)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[E1ENTER]\r\n[OKBUTTON][\n][]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

// The script fills and selects; only the user's choices queue click events.
TEST_F(ElementKeys, UserChoicesAreClicks) {
  later(150, [](TZRNDialog& d) {
    auto* list = static_cast<QListWidget*>(d.element("L1")->widget());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  });
  later(300, [](TZRNDialog& d) { key_into(d, "C1", Qt::Key_Space); });
  later(450, [](TZRNDialog& d) {
    auto* combo = static_cast<QComboBox*>(d.element("CB")->widget());
    static_cast<TWinControl*>(d.element("CB"))->SetFocus();
    combo->showPopup();
    pump();
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,250\n"
      "DIALOG ADD,BUTTON,OK,200,10,80,24,Ok,,DEFAULT\n"
      "DIALOG ADD,LIST,L1,10,10,100,80,,CLICK\n"
      "DIALOG ADD,CHECK,C1,100,10,100,20,Box,,,CLICK\n"
      "DIALOG ADD,COMBO,CB,130,10,100,20,,,LIST,CLICK\n"
      "DIALOG SHOW\n"
      "DIALOG SET,L1,a@CR()@LF()b@CR()@LF()c\nDIALOG SET,C1,1\nDIALOG CLEAR,C1\n"
      "LIST ADD,CB,red\nLIST ADD,CB,green\nLIST ADD,CB,blue\nDIALOG SET,CB,green\n"
      "LIST SEEK,L1,2\nLIST ADD,L1,d\nLIST SEEK,L1,0\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(L1)]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(C1)]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(CB)][@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[L1CLICK][b]\r\n[C1CLICK][1]\r\n[CBCLICK][blue][]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

// In a DESIGN dialog a mouse press anywhere on an element is its click, also where a child
// widget covers it: a multi-line edit's viewport, a list's viewport, a combo's or a spin's edit
// field; a track bar's click that moves nothing counts too.
TEST_F(ElementKeys, DesignClicksThroughInnerWidgets) {
  later(150, [](TZRNDialog& d) {
    auto* edit = static_cast<QAbstractScrollArea*>(d.element("E1")->widget());
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    auto* list = static_cast<QAbstractScrollArea*>(d.element("L1")->widget());
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    auto* combo = static_cast<QComboBox*>(d.element("C1")->widget());
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, QPoint(3, 3));
    auto* spin_field = d.element("S1")->widget()->findChild<QLineEdit*>();
    QTest::mouseClick(spin_field, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(d.element("B1")->widget(), Qt::LeftButton, {}, QPoint(2, 2));
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,250,DESIGN\n"
      "DIALOG ADD,EDIT,E1,10,10,100,60,,,MULTI\n"
      "DIALOG ADD,LIST,L1,80,10,100,60\n"
      "DIALOG ADD,COMBO,C1,150,10,100,20,x\n"
      "DIALOG ADD,SPIN,S1,180,10\nDIALOG ADD,TRACKBAR,B1,210,10\n"
      "DIALOG SHOW\nWAIT 0.5\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@EVENT()][@EVENT()][@EVENT()][@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[E1CLICK][L1CLICK][C1CLICK][S1CLICK][B1CLICK][]\r\n");
}

// The script's SET and CLEAR of a multi-line EDIT queue no CHANGE event; the user's typing does.
TEST_F(ElementKeys, MultiLineEditChangesFromScriptAreSilent) {
  later(400, [](TZRNDialog& d) { key_into(d, "E1", Qt::Key_Q); });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,EDIT,E1,10,10,200,80,first,,CHANGE,MULTI\n"
      "DIALOG SHOW\n"
      "DIALOG SET,E1,one@CR()@LF()two\nDIALOG CLEAR,E1\nDIALOG SET,E1,three@CR()four\n"
      "WAIT 0.2\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@DLGTEXT(E1)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[]\r\n[E1CHANGE][three\nfourq]\r\n");
}

}  // namespace
}  // namespace zrn
