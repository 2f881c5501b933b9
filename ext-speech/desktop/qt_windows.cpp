#include "ext-speech/desktop/qt_windows.h"

#include <QApplication>
#include <QHash>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace zrn::voice {
namespace {

bool is_application_window(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

}  // namespace

bool on_gui_thread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<QApplication*>(app) == nullptr) return false;
  if (QThread::currentThread() == app->thread()) {
    work();
    return true;
  }
  // Nothing may escape into the event loop; the caller learns only that the work ran.
  QMetaObject::invokeMethod(
      app,
      [&work] {
        try {
          work();
        } catch (...) {
        }
      },
      Qt::BlockingQueuedConnection);
  return true;
}

std::vector<QWidget*> windows_in_order() {
  QHash<QWindow*, QWidget*> by_window;
  std::vector<QWidget*> unshown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!is_application_window(w)) continue;
    if (QWindow* handle = w->windowHandle()) {
      by_window.insert(handle, w);
    } else {
      unshown.push_back(w);
    }
  }
  // The window list is in the order the windows were made, which no showing or hiding changes.
  std::vector<QWidget*> ordered;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (QWidget* w = by_window.value(window, nullptr)) ordered.push_back(w);
  }
  ordered.insert(ordered.end(), unshown.begin(), unshown.end());
  return ordered;
}

std::string rect_text(const QRect& r) {
  return std::to_string(r.left()) + "|" + std::to_string(r.top()) + "|" +
         std::to_string(r.left() + r.width()) + "|" + std::to_string(r.top() + r.height());
}

}  // namespace zrn::voice
