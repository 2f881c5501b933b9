// TScope, the timer-driven scrolling plot behind the SCOPE element: every tick the off-screen
// picture moves two pixels to the left and the newest Position is plotted at the right edge over
// a grid and a zero line. Only the new column is drawn per tick; a paint copies the buffer whole.
#pragma once

#include <cstdint>

#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TTimer;

class TScope : public TGraphicControl {
 public:
  explicit TScope(TComponent* owner);
  ~TScope() override;

  bool Active() const { return m_active; }
  void SETACTIVE(bool on);
  int32_t Interval() const { return m_interval; }  // in 10 ms units
  void SETINTERVAL(int32_t n);
  int32_t Baseline() const { return m_baseline; }
  void SETBASELINE(int32_t percent);
  int32_t Gridsize() const { return m_gridsize; }
  void SETGRIDSIZE(int32_t n);
  // Percent of the height; any value, plotted as it comes (outside 0..100 off the picture).
  int32_t Position = 50;
  // The scope's own colours (Color here is the background, not the control's colour).
  TColor ScopeColor = clBlack;
  TColor Gridcolor = 0x008000;
  TColor Linecolor = 0x00FF00;
  TColor Basecolor = 0x0000FF;
  TNotifyEvent OnUpdate;

  void CLEAR();
  // The scroll step the timer runs.
  void UPDATESCOPE();
  void Paint(TCanvas& canvas) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  const TBitmap& buffer() const { return m_buffer; }
  uint32_t timer_interval() const;
  bool timer_enabled() const;
  int32_t zero_y() const { return m_zero_y; }

 private:
  void recompute_zero();
  // The row of a percentage of the buffer height, kept near the picture so that a far-off
  // value costs no more to draw than one just outside it.
  int32_t row_of(int32_t percent, int32_t height) const;

  bool m_ready = false;
  TBitmap m_buffer;
  TTimer* m_timer;
  bool m_active = false;
  int32_t m_baseline = 50;
  int32_t m_gridsize = 16;
  int32_t m_interval = 50;
  int32_t m_previous_y = 0, m_last_y = 0, m_zero_y = 0;
  int32_t m_tick_count = 1;
};

// The SCOPE element: the scope's control style has no click events, so OnClick never fires.
class TZRNScope : public TScope {
 public:
  using TScope::TScope;
};

}  // namespace zrn
