// TTimeBox, the clock panel behind the TIME element: a panel whose caption is the time of day,
// refreshed once a second by a main-thread timer (so it stands still while a script runs
// without letting messages through).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control.h"

namespace zrn {

class TTimer;

enum class TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised };

class TTimeBox : public TCustomControl {
 public:
  explicit TTimeBox(TComponent* owner);

  // With seconds: the long time format; without: the short one. Read at the next tick.
  bool Seconds = true;
  TPanelBevel BevelOuter = TPanelBevel::bvRaised;
  void SETBEVELOUTER(TPanelBevel bevel);

  void TIMER1TIMER();
  void Paint(TCanvas& canvas) override;
  TTimer* timer() const { return m_timer; }

 private:
  TTimer* m_timer;
};

class TZRNTimeBox : public TTimeBox {
 public:
  using TTimeBox::TTimeBox;
};

// The time of day of a date-time value in a format of the format settings ("tt" long, "t" short).
std::string time_of_day_text(double now, bool seconds);

}  // namespace zrn
