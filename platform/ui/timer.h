// TTimer over QTimer: fires OnTimer every Interval milliseconds while Enabled; an interval of 0
// never fires. Ticks only while the interpreter lets messages be processed.
#pragma once

#include <QTimer>

#include <cstdint>

#include "platform/ui/control.h"

namespace zrn {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  uint32_t Interval() const { return m_interval; }
  void SetInterval(uint32_t ms);
  TNotifyEvent OnTimer;

 private:
  void update();
  QTimer* m_timer;
  bool m_enabled = true;
  uint32_t m_interval = 1000;
};

}  // namespace zrn
