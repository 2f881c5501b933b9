// Input for in-process dialog tests: actions on a dialog once it is really on screen. A loaded
// machine may reach DIALOG SHOW later than any fixed delay, and input sent to a window that does
// not exist yet is lost (or trips QTest's checks), so delays count from the showing.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "dialogs/dialog_list.h"
#include "dialogs/zrn_dialog.h"

namespace zrn::test {

inline bool dialog_on_screen(TZRNDialog* d) {
  if (!d || !d->widget() || !d->widget()->isVisible()) return false;
  const QWindow* w = d->widget()->windowHandle();
  return w != nullptr && w->isExposed();
}

// `ms` after the current dialog (or dialog 0 with `first_dialog`) is first seen on screen, runs
// `act` on it; gives up after 20 s.
inline void later(int ms, std::function<void(TZRNDialog&)> act, bool first_dialog = false) {
  auto poll = std::make_shared<QTimer>();
  auto started = std::make_shared<int>(0);
  poll->setInterval(10);
  QObject::connect(poll.get(), &QTimer::timeout, [poll, started, ms, act, first_dialog]() mutable {
    TZRNDialog* d = first_dialog ? dialog_at(0) : current_dialog();
    if (++*started > 2000) { poll->stop(); return; }
    if (!dialog_on_screen(d)) return;
    poll->stop();
    QTimer::singleShot(ms, [act, first_dialog] {
      if (TZRNDialog* now = first_dialog ? dialog_at(0) : current_dialog()) act(*now);
    });
    // The timer goes once this slot has returned.
    QTimer::singleShot(0, [poll] {});
  });
  poll->start();
}

}  // namespace zrn::test
