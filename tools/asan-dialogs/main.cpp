// dialog_user: runs a packed application the way zrnrun does (the container, the application
// object, the command groups and the dialog module) with a person at the controls: a timer acts
// on the dialogs through Qt's input path whenever the script lets the user interface run (WAIT,
// SHOWMODAL, the settling in DIALOG SHOW). For sanitizer runs; not part of the product.
//
//   dialog_user APP ACTION...
//     click:NAME   left click in the middle of element NAME of a shown dialog
//     hover:NAME   the mouse moves into element NAME
//     press:NAME   the left button goes down in the middle of element NAME
//     release:TITLE  the left button comes up where it went down, in the dialog with that title
//     away:TITLE   the mouse moves to the top-left corner of the dialog with that title
//     close:TITLE  the close box of the dialog with that title
//     type:TEXT    the characters of TEXT typed into the window that has the focus
//     gone:NAME    waits until no shown dialog has that title and no shown element that name
//     pause:MS     nothing for MS milliseconds
// The actions run in order, each once, as soon as its target is shown. Nothing is kept from one
// tick to the next but the point of the last press: every target is looked up again.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/dialog_services.h"
#include "engine/run/runscript.h"
#include "engine/startup/container.h"

namespace zrn {
namespace {

struct Action {
  std::string verb;
  std::string target;
};

bool shown(const TControl* c) { return c && c->widget() && c->widget()->isVisible(); }

TZRNDialog* dialog_titled(const std::string& title) {
  for (size_t i = 0; i < DIALOG.size(); ++i) {
    TZRNDialog* d = dialog_at(static_cast<int32_t>(i));
    if (d && !d->torn_down() && shown(d) && same_text_ignoring_case(d->Caption(), title)) return d;
  }
  return nullptr;
}

TControl* element_named(const std::string& name) {
  for (size_t i = 0; i < DIALOG.size(); ++i) {
    TZRNDialog* d = dialog_at(static_cast<int32_t>(i));
    if (!d || d->torn_down() || !shown(d)) continue;
    if (TControl* c = d->element(name); shown(c)) return c;
  }
  return nullptr;
}

// The window and the point in it where the middle of `c` is.
QWindow* window_point(TControl* c, QPoint& p) {
  QWidget* w = c->widget();
  QWidget* top = w->window();
  p = w->mapTo(top, w->rect().center());
  return top->windowHandle();
}

class User {
 public:
  explicit User(std::vector<Action> actions) : m_actions(std::move(actions)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start(10);
  }

 private:
  // True when the action was done (or can never be: an unknown verb).
  bool perform(const Action& a) {
    QPoint p;
    if (a.verb == "pause") {
      if (!m_pause.isValid()) m_pause.start();
      if (m_pause.elapsed() < std::stol(a.target)) return false;
      m_pause.invalidate();
      return true;
    }
    if (a.verb == "type") {
      QWindow* win = QGuiApplication::focusWindow();
      if (!win) return false;
      for (char ch : a.target) QTest::keyClick(win, ch);
      return true;
    }
    if (a.verb == "gone") return !element_named(a.target) && !dialog_titled(a.target);
    if (a.verb == "click" || a.verb == "hover" || a.verb == "press") {
      TControl* c = element_named(a.target);
      if (!c) return false;
      QWindow* win = window_point(c, p);
      if (!win) return false;
      // The platform's pointer moves first: that is what makes the window and the element
      // under it hear the mouse entering.
      QCursor::setPos(win->mapToGlobal(p));
      if (a.verb == "click") QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
      else if (a.verb == "press") QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, m_pressed = p);
      else QTest::mouseMove(win, p);
      return true;
    }
    if (a.verb == "away" || a.verb == "close" || a.verb == "release") {
      TZRNDialog* d = dialog_titled(a.target);
      if (!d) return false;
      QWindow* win = d->widget()->windowHandle();
      if (a.verb == "close") {
        d->widget()->close();
      } else if (win && a.verb == "release") {
        QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, m_pressed);
      } else if (win) {
        QCursor::setPos(win->mapToGlobal(QPoint(0, 0)));
        QTest::mouseMove(win, QPoint(0, 0));
      }
      return true;
    }
    std::fprintf(stderr, "dialog_user: unknown action %s\n", a.verb.c_str());
    return true;
  }

  void tick() {
    // Input sent from here may run handlers that pump again: one action at a time.
    if (m_busy || m_next >= m_actions.size()) return;
    m_busy = true;
    const Action a = m_actions[m_next];
    if (perform(a)) {
      std::fprintf(stderr, "dialog_user: %s:%s\n", a.verb.c_str(), a.target.c_str());
      ++m_next;
    }
    m_busy = false;
  }

  std::vector<Action> m_actions;
  size_t m_next = 0;
  bool m_busy = false;
  QTimer m_timer;
  QElapsedTimer m_pause;
  QPoint m_pressed;
};

int run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_user APP [click|hover|press|gone:NAME|away|close|release:TITLE|type:TEXT|pause:MS]...\n");
    return 2;
  }
  std::string blob;
  if (!read_script_container(argv[1], blob)) return 1;
  std::vector<Action> actions;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    const size_t colon = word.find(':');
    if (colon == std::string::npos) continue;
    actions.push_back({word.substr(0, colon), word.substr(colon + 1)});
  }
  static int qt_argc = 1;
  static char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);
  register_builtin_handlers();
  install_dialog_module();
  User user(std::move(actions));
  const std::vector<std::string> args = {argv[1]};
  RUNSCRIPT(build_command_line(args), blob, args);
  return 0;
}

}  // namespace
}  // namespace zrn

int main(int argc, char** argv) { return zrn::run(argc, argv); }
