// Audio-style elements in a shown dialog, driven by the X server's own pointer and keyboard
// (xdotool, as a user's mouse would): switch clicks toggle and post one change each, knob and
// slider values come from the click positions, the wheel steps by one and by five with Shift,
// a key released outside posts nothing, and a disabled element takes nothing.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ext_element.h"
#include "engine/events/event_queue.h"
#include "tests/ext_audio_elements/fx_dialog_harness.h"

namespace zrn::fx::test {
namespace {

bool xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;

  return ok;
}

class Pointer {
 public:
  explicit Pointer(TZRNDialog& d) : m_dialog(d) {}
  QPoint at(const char* name, int x, int y) const {
    return m_dialog.element(name)->widget()->mapToGlobal(QPoint(x, y));
  }
  bool move(const char* name, int x, int y) const {
    const QPoint p = at(name, x, y);
    return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
  }
  bool click(const char* name, int x, int y) const {
    const QPoint p = at(name, x, y);
    return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
  }
  bool wheel(const char* name, bool up, bool shift) const {
    if (!move(name, 30, 30)) return false;
    const QString button = up ? "4" : "5";
    return shift ? xdotool({"keydown", "shift", "click", button, "keyup", "shift"})
                 : xdotool({"click", button});
  }
  std::string value(const char* name) const {
    auto* e = dynamic_cast<TZRNExtElement*>(m_dialog.element(name));
    std::string answer;
    int32_t status = 0;
    if (e == nullptr || !e->query("DLGTEXT", answer, status)) return "?";
    return answer;
  }

 private:
  TZRNDialog& m_dialog;
};

// Change events of one element queued so far.
int changes(const std::string& name) {
  int n = 0;
  for (const TEventInfo& e : EVENTBUF) n += e.name == name + "CHANGE";
  return n;
}

using FxRealInput = FxDialogRun;

TEST_F(FxRealInput, PointerWheelAndKeys) {
  zrn::test::ui_app();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the xcb platform (Xvfb fixture)";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "xdotool is not installed (tools/deps/ui-tests.txt)";

  // Each step acts, and what it caused is read at the start of the next one: the steps run
  // one after the other from the run's own event loop (a nested loop would hold the server's
  // events back), and the results are checked once the run is over (it captures the output).
  struct Step {
    const char* label;
    std::function<bool(const Pointer&)> act;
    std::function<std::string(const Pointer&)> observe;
  };
  auto value = [](const char* name) { return [name](const Pointer& p) { return p.value(name); }; };
  auto counted = [](const char* name) {
    return [name](const Pointer&) { return std::to_string(changes(name)); };
  };
  auto click = [](const char* name, int x, int y) {
    return [=](const Pointer& p) { return p.click(name, x, y); };
  };
  auto wheel = [](bool up, bool shift) {
    return [=](const Pointer& p) { return p.wheel("K", up, shift); };
  };
  const std::vector<Step> steps = {
      // A switch: each click toggles and posts one change.
      {"switch.1", click("SW", 20, 15),
       [](const Pointer& p) { return p.value("SW") + " " + std::to_string(changes("SW")); }},
      {"switch.2", click("SW", 20, 15),
       [](const Pointer& p) { return p.value("SW") + " " + std::to_string(changes("SW")); }},
      // Values from click positions: the knob's top is 50, its right side 83; the slider's track
      // runs from x = 10 to its width - 10.
      {"knob.top", click("K", 50, 10), value("K")},
      {"knob.right", click("K", 90, 50), value("K")},
      {"slider", click("S", 120, 15), value("S")},
      // The wheel: a notch is one step, five with Shift; down goes back.
      {"wheel.up", wheel(true, false), value("K")},
      {"wheel.shift_up", wheel(true, true), value("K")},
      {"wheel.down", wheel(false, false),
       [](const Pointer& p) { return p.value("K") + " " + std::to_string(changes("K")); }},
      // A key pressed, then released outside: no event; a click inside posts one.
      {"key.down_inside",
       [](const Pointer& p) { return p.move("KY", 30, 20) && xdotool({"mousedown", "1"}); },
       [](const Pointer& p) { return p.value("KY"); }},
      {"key.up_outside",
       [](const Pointer& p) { return p.move("KY", 90, 20) && xdotool({"mouseup", "1"}); },
       counted("KY")},
      {"key.click", click("KY", 30, 20), counted("KY")},
      // Disabled: no toggle, no wheel, no event.
      {"disabled.click", click("OFF", 20, 15), value("OFF")},
      {"disabled.wheel", [](const Pointer& p) { return p.wheel("DK", true, false); },
       [](const Pointer& p) {
         return p.value("DK") + " " + std::to_string(changes("OFF") + changes("DK"));
       }},
  };
  std::vector<std::string> seen;
  std::function<void(size_t)> run_step = [&](size_t i) {
    TZRNDialog* d = current_dialog();
    if (d == nullptr) return seen.push_back("no dialog");
    const Pointer p(*d);
    if (i > 0) seen.push_back(std::string(steps[i - 1].label) + " " + steps[i - 1].observe(p));
    if (i == steps.size()) return;
    if (!steps[i].act(p)) seen.push_back(std::string(steps[i].label) + " xdotool failed");
    QTimer::singleShot(250, [&run_step, i] { run_step(i + 1); });
  };
  when(has("DK"), [&](TZRNDialog& d) {
    if (!QTest::qWaitForWindowExposed(d.widget()->windowHandle())) return seen.push_back("not exposed");
    run_step(0);
  });
  const zrn::test::RunResult r = run(
      "DIALOG ADD,SWITCH,SW,10,10,60,30\n"
      "DIALOG ADD,KNOB,K,10,100,100,100\n"
      "DIALOG ADD,SLIDER,S,120,10,220,30\n"
      "DIALOG ADD,KEY,KY,160,10,60,40,,,PLAY\n"
      "DIALOG ADD,SWITCH,OFF,60,10,60,30\n"
      "DIALOG ADD,KNOB,DK,10,250,100,100,10\n"
      "DIALOG DISABLE,OFF\n"
      "DIALOG DISABLE,DK\n"
      "DIALOG SHOW\n"
      "WAIT 5\n");
  EXPECT_EQ(r.errno_value, 0) << r.out;
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "switch.1 100 1", "switch.2 0 2", "knob.top 50", "knob.right 83", "slider 55",
                      "wheel.up 84", "wheel.shift_up 89", "wheel.down 88 5", "key.down_inside 0",
                      "key.up_outside 0", "key.click 1", "disabled.click 0", "disabled.wheel 10 0"}));
}

}  // namespace
}  // namespace zrn::fx::test
