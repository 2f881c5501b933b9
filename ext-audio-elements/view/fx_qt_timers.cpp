#include "ext-audio-elements/view/fx_qt_timers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <array>

#include "ext-audio-elements/core/fx_timers.h"

namespace zrn::fx {

namespace {

class QtTimerDriver : public FxTimerDriver {
 public:
  ~QtTimerDriver() override {
    // The library may go before the application: no timer may call into it afterwards.
    for (QPointer<QTimer>& t : m_timers) delete t.data();
    if (FxCurrentTimerDriver() == this) FxSetTimerDriver(nullptr);
  }

  uint64_t start(int32_t slot, int32_t interval_ms) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return 0;
    if (slot < 1 || slot > kFxTimerSlots || interval_ms < 0) return 0;
    const uint64_t token = ++m_last_token;
    // Owned by the application, so it never outlives the event loop it runs in.
    auto* timer = new QTimer(app);
    timer->setInterval(interval_ms);
    QObject::connect(timer, &QTimer::timeout, timer, [slot, token] { FxTimerFire(slot, token); });
    m_timers[static_cast<size_t>(slot - 1)] = timer;
    timer->start();
    return token;
  }

  void stop(int32_t slot, uint64_t) override {
    if (slot < 1 || slot > kFxTimerSlots) return;
    QPointer<QTimer>& t = m_timers[static_cast<size_t>(slot - 1)];
    if (t) {
      t->stop();
      t->deleteLater();  // it may be the timer firing right now
    }
    t.clear();
  }

 private:
  std::array<QPointer<QTimer>, kFxTimerSlots> m_timers;
  uint64_t m_last_token = 0;
};

QtTimerDriver g_driver;

}  // namespace

void FxInstallQtTimers() { FxSetTimerDriver(&g_driver); }

}  // namespace zrn::fx
