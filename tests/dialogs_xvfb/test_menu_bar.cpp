// A dialog's menu bar on a real display, driven by the X server's keyboard and pointer (xdotool):
// a shortcut chooses its entry, a top-level entry without entries queues its own event, opening
// a drop-down sets the marks of its unnamed entries from the registry, and choosing a named
// entry queues its name.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/menu.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

// Performs the whole user session inside one timer callback, which the pump fires while the script
// waits. Each action is followed by a nested wait on EVENTBUF, so the events pile up there until
// the callback returns and the script reads them in order. The helpers turn captions into menu
// items and items into screen points for the pointer.
bool xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool click_at(const QPoint& p) {
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                  QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void pump() { QCoreApplication::processEvents(); }

// Compares the caption as written, ampersand included, so callers pass "&File" and not "File". The
// first match in component order wins; null means no entry has that caption.
TMenuItem* entry_captioned(TZRNDialog* d, const std::string& caption) {
  for (int i = 0; i < d->ComponentCount(); ++i)
    if (auto* m = dynamic_cast<TMenuItem*>(d->Component(i)); m && m->Caption() == caption) return m;
  return nullptr;
}

// The item must sit directly on the bar and must not be null, since actionGeometry is relative to
// the bar; drop-down entries are mapped through their own QMenu instead.
QPoint bar_entry_on_screen(TZRNDialog* d, TMenuItem* item) {
  QMenuBar* bar = d->main_menu->bar();
  return bar->mapToGlobal(bar->actionGeometry(item->action()).center());
}

TEST(RealDisplayMenus, ShortcutsClicksAndMarks) {
  test::ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";
  // Points the process at a configuration directory that is removed when the test returns; set
  // before the script writes its registry values.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  install_dialog_module();
  set_message_pump(&pump);

  // Each flag starts at the opposite of what is expected, so an early return from the callback
  // fails the checks below.
  bool one_checked = false, two_enabled = true, keyed = false, helped = false, quit = false;
  QTimer::singleShot(300, [&] {
    TZRNDialog* d = dialog_at(0);
    if (!d || !d->main_menu) return;
    QWindow* window = d->widget()->windowHandle();
    if (!QTest::qWaitForWindowExposed(window, 3000)) return;
    window->requestActivate();
    // Without a window manager the activation request may have no effect, so xdotool then sets the
    // X focus directly; the shortcut would otherwise miss the window.
    if (!QTest::qWaitForWindowActive(window, 2000))
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())});
    (void)QTest::qWaitForWindowActive(window, 2000);
    // The thresholds 1, 2 and 3 are running totals: the script cannot take events out while this
    // callback is on the stack.
    keyed = xdotool({QStringLiteral("key"), QStringLiteral("ctrl+o")}) &&
            QTest::qWaitFor([] { return EVENTBUF.size() >= 1; }, 3000);
    helped = click_at(bar_entry_on_screen(d, entry_captioned(d, "Help"))) &&
             QTest::qWaitFor([] { return EVENTBUF.size() >= 2; }, 3000);
    TMenuItem* file = entry_captioned(d, "&File");
    if (!click_at(bar_entry_on_screen(d, file)) || !QTest::qWaitFor([&] { return file->menu()->isVisible(); }, 3000))
      return;
    // Read while the drop-down is open, because opening it is what updates the marks, and before
    // the click on the exit entry closes it.
    one_checked = entry_captioned(d, "One")->Checked();
    two_enabled = entry_captioned(d, "Two")->Enabled();
    TMenuItem* exit_entry = entry_captioned(d, "E&xit");
    QMenu* menu = file->menu();
    quit = click_at(menu->mapToGlobal(menu->actionGeometry(exit_entry->action()).center())) &&
           QTest::qWaitFor([] { return EVENTBUF.size() >= 3; }, 3000);
  });
  // Text before a colon names an entry, so "Quit1:E&xit" shows E&xit and queues QUIT1. Unnamed
  // entries queue their caption plus MENU, without ampersand or shortcut: "&Open;Ctrl+O" gives
  // OPENMENU.
  const test::RunResult r = test::run_with_groups(
      "OPTION REGKEY,ZrnMenuBarTest\n"
      "REGISTRY WRITE,CUR,Software\\ZrnMenuBarTest,One,1\n"
      "REGISTRY WRITE,CUR,Software\\ZrnMenuBarTest\\MenuCtrl,Two,x\n"
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,MENU,&File,&Open;Ctrl+O|One|Two|Quit1:E&xit\n"
      "DIALOG ADD,MENU,Help\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,8\nWRITELINE CONSOLE,[@EVENT()]\nWAIT EVENT,2\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,2\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_TRUE(keyed) << "Ctrl+O queued an event";
  EXPECT_TRUE(helped) << "the Help entry queued an event";
  EXPECT_TRUE(quit) << "the Exit entry queued an event";
  EXPECT_TRUE(one_checked) << "registry value One = 1 checks the entry";
  EXPECT_FALSE(two_enabled) << "MenuCtrl value Two = x disables the entry";
  EXPECT_EQ(r.out, "[OPENMENU]\r\n[HELPMENU]\r\n[QUIT1]\r\n");
}

}  // namespace
}  // namespace zrn
