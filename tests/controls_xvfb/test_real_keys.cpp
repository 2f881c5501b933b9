// The standard controls' key rules with keys typed through the X server (xdotool), as a user's
// keyboard would: Enter in an EDIT with and without its Enter event, in a multi-line EDIT, Tab in
// an EDIT with TABS, Enter on an open COMBO list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <memory>

#include "controls/combo.h"
#include "controls/edit.h"
#include "controls/flat_button.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

// True only when the program ended by itself with exit code 0 within 10 s. A program that cannot
// start also gives false, as waitForFinished then fails and the later checks are not read.
bool xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Tests first add their controls, then call show(), then type. The OK button on the form counts in
// default_clicks the Enter keys that a focused control let through.
class RealKeys : public ::testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs, then with a null form.
  // The platform name is known only once a QGuiApplication exists, hence ui_app() first.
  void SetUp() override {
    ui_app();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 360, 260);
    form->SetCaption("keys test");
    ok = new TZRNFlatBtn(form.get());
    ok->SetParent(form.get());
    ok->SetBounds(260, 220, 75, 25);
    ok->SetCaption("OK");
    ok->SETDEFAULT(true);
    ok->OnClick = [this](TComponent*) { ++default_clicks; };
  }
  void TearDown() override {
    // The form goes while the members captured by the OK handler still exist; events still queued
    // then run before the next test opens its window.
    form.reset();
    QCoreApplication::processEvents();
  }
  template <typename T>
  T* add(int top, int height) {
    // Controls span x 10 to 210, clear of the OK button at 260. Callers pick tops that do not
    // overlap, such as 10 + 24 = 34 before the next one at 40.
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, top, 200, height);
    return c;
  }
  void show() {
    form->Show();
    // The native window handle exists only after Show().
    QWindow* window = form->widget()->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window, 2000))
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())});
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 3000));
  }
  // Types a key through the X server into whatever has the focus, and lets it arrive.
  void type_key(TWinControl* target, const char* key) {
    // The X server knows only the focused window, and Qt hands the key to the focused widget, so a
    // key sent before the focus has moved would land in another control.
    target->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->Focused(); }, 2000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(key)}));
    // xdotool returns once the key is sent, not once it is handled; qWait runs the event loop so
    // that the handlers fire before the caller checks.
    QTest::qWait(150);
  }

  std::unique_ptr<TForm> form;
  TZRNFlatBtn* ok = nullptr;
  int default_clicks = 0;
};

TEST_F(RealKeys, EnterAndTabInEdits) {
  auto* with_event = add<TZRNEdit>(10, 24);
  int enter_events = 0;
  with_event->OnEnterKey = [&](TComponent*) { ++enter_events; };
  auto* plain = add<TZRNEdit>(40, 24);
  auto* multi = add<TZRNEdit>(70, 60);
  multi->SETWANTRETURNS(true);
  auto* tabs = add<TZRNEdit>(140, 24);
  tabs->SETWANTTABS(true);
  show();

  // default_clicks adds up over the whole test: 0 after the first Enter, 1 after the plain edit,
  // and still 1 after the multi-line one.
  type_key(with_event, "Return");
  EXPECT_EQ(enter_events, 1);
  EXPECT_EQ(default_clicks, 0) << "enter.event_keeps_the_default_button_out";
  type_key(plain, "Return");
  EXPECT_EQ(default_clicks, 1) << "enter.plain_edit_presses_default";
  type_key(multi, "Return");
  EXPECT_EQ(multi->Text(), "\n");
  EXPECT_EQ(default_clicks, 1) << "enter.multi_types_a_line_break";
  type_key(tabs, "Tab");
  EXPECT_EQ(tabs->Text(), "\t");
  EXPECT_TRUE(tabs->Focused());
}

TEST_F(RealKeys, EnterOnOpenCombo) {
  auto* combo = add<TZRNCombo>(10, 24);
  combo->SetStyle(TComboBoxStyle::csDropDownList);
  combo->add_item("one");
  combo->add_item("two");
  show();
  type_key(combo, "Return");
  EXPECT_EQ(default_clicks, 1) << "closed combo";
  static_cast<QComboBox*>(combo->widget())->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->dropped_down(); }, 2000));
  // Sent directly, since type_key would first call SetFocus on the combo while its list is open.
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
  QTest::qWait(100);
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->dropped_down(); }, 2000));
  QTest::qWait(150);
  EXPECT_EQ(default_clicks, 1) << "open combo keeps Enter";
  EXPECT_GE(combo->item_index(), 0);
}

// Escape that closes the open list reaches neither the form's key preview nor its cancel; on the
// closed combo it is an ordinary Escape.
TEST_F(RealKeys, EscapeOnOpenCombo) {
  auto* combo = add<TZRNCombo>(10, 24);
  combo->add_item("one");
  int escape_releases = 0;
  form->KeyPreview = true;
  form->OnKeyUp = [&](TComponent*, uint16_t& key, TShiftState) {
    if (key == vk::kEscape) ++escape_releases;
  };
  show();
  combo->SetFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->Focused(); }, 2000));
  static_cast<QComboBox*>(combo->widget())->showPopup();
  ASSERT_TRUE(QTest::qWaitFor([&] { return combo->dropped_down(); }, 2000));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->dropped_down(); }, 2000));
  // An absent event can only be checked after a wait: the list may already be closed while the
  // key's release is still on its way.
  QTest::qWait(200);
  EXPECT_EQ(escape_releases, 0) << "escape.closing_the_list";
  type_key(combo, "Escape");
  EXPECT_EQ(escape_releases, 1) << "escape.on_closed_combo";
}

}  // namespace
}  // namespace zrn::test
