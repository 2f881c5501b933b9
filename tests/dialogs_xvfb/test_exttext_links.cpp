// Links of an EXTTEXT element clicked by the X server's pointer: with CLICK the element's click
// event is queued and @CLICK(U) gives the link; without it the link goes to the URL opener, which
// refuses a link that would read as an option.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "controls/ext_text.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

bool run_xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void pump() { QCoreApplication::processEvents(); }

// Moves onto the middle of link `index` of element `name` (a second small move, so the element
// sees a move inside it) and clicks.
void click_link_later(const char* name, size_t index, bool& clicked, int delay_ms = 300) {
  QTimer::singleShot(delay_ms, [name, index, &clicked] {
    TZRNDialog* d = dialog_at(0);
    if (!d) return;
    auto* t = static_cast<TZRNExtText*>(d->element(name));
    if (!QTest::qWaitForWindowExposed(d->widget()->windowHandle(), 3000)) return;
    if (!QTest::qWaitFor([&] { return t->links().size() > index; }, 3000)) return;
    const TRect r = t->links()[index].rect;
    const QPoint p = t->widget()->mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    clicked = run_xdotool({"mousemove", "--sync", QString::number(p.x() - 2), QString::number(p.y())}) &&
              run_xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}) &&
              run_xdotool({"click", "1"});
  });
}

class ExtTextLinks : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";
    install_dialog_module();
    set_message_pump(&pump);
  }
  void TearDown() override { set_link_opener(nullptr); }
};

TEST_F(ExtTextLinks, ClickQueuesEventWithTheLink) {
  bool clicked = false;
  click_link_later("T1", 1, clicked);
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,400,120\n"
      "DIALOG ADD,EXTTEXT,T1,20,20,360,30,<b>Go</b> <A HREF=first>one</A> and <a href=x=y>second link</a>,,CLICK\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,5\nWRITELINE CONSOLE,[@EVENT()][@CLICK(U)]\n",
      {&dialogs_group()});
  EXPECT_TRUE(clicked);
  // The link text ends at a second "=".
  EXPECT_EQ(r.out, "[T1CLICK][x]\r\n");
}

TEST_F(ExtTextLinks, WithoutHandlerTheOpenerGetsTheLinkButNoOption) {
  std::vector<std::string> opened;
  set_link_opener([&](const std::string& link) {
    opened.push_back(link);
    return true;
  });
  bool first = false, second = false;
  click_link_later("T1", 0, first);
  click_link_later("T1", 1, second, 1200);
  test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,400,120\n"
      "DIALOG ADD,EXTTEXT,T1,20,20,360,30,<A HREF=-oProxyCommand=x>bad</A> then <A HREF=https://ok.test/>good</A>\n"
      "DIALOG SHOW\nWAIT 3\n",
      {&dialogs_group()});
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(opened, std::vector<std::string>{"https://ok.test/"});
  opened.clear();
  EXPECT_FALSE(open_link(""));
  EXPECT_FALSE(open_link("-x"));
  EXPECT_TRUE(open_link("https://example.test/"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/"});
}

}  // namespace
}  // namespace zrn
