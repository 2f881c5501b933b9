#include "ext-speech/desktop/pill_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include "ext-speech/desktop/pill_snapshots.h"
#include "ext-speech/desktop/qt_windows.h"
#include "ext-speech/desktop/x_windows.h"

namespace zrn::voice {
namespace {

struct PillSettings {
  std::string title;
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool asked = false;  // a PILL was given
  // The dialog belongs to the runtime, which may free it at any time.
  QPointer<QWidget> window;
};

// Never destroyed: the host may free the application before the library is unloaded.
PillSettings& pill() {
  static PillSettings* p = new PillSettings;
  return *p;
}

QPoint primary_origin() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().topLeft() : QPoint();
}

bool on_x11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QWidget* find_titled(const QString& title) {
  for (QWidget* w : windows_in_order()) {
    if (w->windowTitle() == title) return w;
  }
  return nullptr;
}

// Rounded ends: corners of radius r (at most half of either side).
QRegion rounded(int w, int h, int r) {
  r = std::min({r, w / 2, h / 2});
  if (r <= 0) return QRegion(0, 0, w, h);
  QRegion region(r, 0, w - 2 * r, h);
  region += QRegion(0, r, w, h - 2 * r);
  const int d = 2 * r;
  for (const QPoint& corner : {QPoint(0, 0), QPoint(w - d, 0), QPoint(0, h - d), QPoint(w - d, h - d)}) {
    region += QRegion(corner.x(), corner.y(), d, d, QRegion::Ellipse);
  }
  return region;
}

void place(QWidget* w, const PillSettings& p) {
  // X windows have at least one pixel each way.
  const int width = std::max(1, p.w);
  const int height = std::max(1, p.h);
  const QPoint origin = primary_origin();
  // The dialog may have been given a fixed size.
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->setGeometry(origin.x() + p.x, origin.y() + p.y, width, height);
  w->setMask(rounded(width, height, height / 2));
  w->update();
}

// Before every showing: the dialog code may have placed the window itself (centred, say), and a
// window manager forgets a window's states when it is hidden.
class ShowWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    try {
      auto* w = static_cast<QWidget*>(watched);
      if (w == pill().window.data()) place(w, pill());
      if (on_x11()) {
        if (QWindow* handle = w->windowHandle()) x_mark_pill_window(handle->winId());
      }
    } catch (...) {
      // Out of memory: the window shows as it stands.
    }
    return false;
  }
};

void make_pill(QWidget* w) {
  const bool was_visible = w->isVisible();
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  // A tool window has no taskbar entry; refusing the focus keeps the user's application active
  // when the pill is shown or clicked.
  w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                    Qt::WindowDoesNotAcceptFocus);
  w->installEventFilter(new ShowWatch(w));
  if (const char* folder = std::getenv("SONVEX_SHOT"); folder != nullptr && *folder != '\0') {
    STARTPILLSHOTS(folder);
  }
  if (was_visible) w->show();  // new flags hide a window
}

}  // namespace

bool PILLCOMMAND(const std::string& title, int32_t x, int32_t y, int32_t w, int32_t h) {
  PillSettings& p = pill();
  p.asked = true;
  p.title = title;
  p.x = x;
  p.y = y;
  p.w = w;
  p.h = h;
  bool known = false;
  on_gui_thread([&] {
    if (p.window.isNull()) {
      QWidget* found = find_titled(QString::fromStdString(p.title));
      if (found == nullptr) return;
      p.window = found;
      make_pill(found);
    }
    place(p.window.data(), p);
    known = true;
  });
  return known;
}

std::string WINRECTFUNC() {
  std::string text;
  if (!pill().asked) return text;
  on_gui_thread([&] {
    QWidget* w = pill().window.data();
    if (w == nullptr) return;
    text = rect_text(w->geometry().translated(-primary_origin()));
  });
  return text;
}

}  // namespace zrn::voice
