// A flat button on a shown form, clicked by the X server's own pointer (xdotool moves and clicks
// it, as a user's mouse would), raises exactly one OnClick.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <memory>

#include "controls/flat_button.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

bool run_xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(RealDisplay, PointerClickRaisesOneClick) {
  ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";

  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 150);
  form->SetCaption("click test");
  auto* button = new TZRNFlatBtn(form.get());
  button->SetParent(form.get());
  button->SetBounds(40, 40, 75, 25);
  button->SetCaption("OK");
  int clicks = 0;
  button->OnClick = [&](TComponent*) { ++clicks; };

  form->Show();
  QWindow* window = form->widget()->windowHandle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // No window manager: the window takes the focus itself, or xdotool gives it.
  window->requestActivate();
  if (!QTest::qWaitForWindowActive(window, 2000))
    run_xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId())});
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, 3000));

  const QPoint target = button->widget()->mapToGlobal(QPoint(20, 12));
  ASSERT_TRUE(run_xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(target.x()),
                           QString::number(target.y()), QStringLiteral("click"), QStringLiteral("1")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks > 0; }, 5000));
  QTest::qWait(200);  // a second click would have arrived by now
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->hovered()) << "released over the button";
  EXPECT_FALSE(button->pressed());
}

// The display the fixture starts: 96 dpi and the screen size it was given.
TEST(RealDisplay, ScreenMetrics) {
  ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  EXPECT_EQ(screen_pixels_per_inch(), 96);
  EXPECT_EQ(screen_width(), 1280);
  EXPECT_EQ(screen_height(), 1024);
}

}  // namespace
}  // namespace zrn::test
