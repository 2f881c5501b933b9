/*
 * Drives a QTimer from the enabled flag and the interval; the constructor and both setters end in
 * update(), which starts or stops it to match.
 */
#include "platform/ui/timer.h"

namespace zrn {

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_timer(new QTimer()) {
  QObject::connect(m_timer, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer(this);
  });
  update();
}

TTimer::~TTimer() { delete m_timer; }

void TTimer::SetEnabled(bool v) { m_enabled = v; update(); }
void TTimer::SetInterval(uint32_t ms) { m_interval = ms; update(); }

void TTimer::update() {
  // Starting a running timer begins its interval afresh. The cap keeps the value within the int
  // that start() takes.
  if (m_enabled && m_interval > 0) m_timer->start(static_cast<int>(std::min<uint32_t>(m_interval, 0x7FFFFFFF)));
  else m_timer->stop();
}

}  // namespace zrn
