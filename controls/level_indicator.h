// TIndicator, the level bar behind the LEVEL element: rows of short bars, lit from the bottom
// up to Position percent, drawn into a buffer that a paint copies whole.
#pragma once

#include <cstdint>

#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TIndicator : public TGraphicControl {
 public:
  explicit TIndicator(TComponent* owner);

  int32_t Position() const { return m_position; }
  void SETPOSITION(int32_t n);  // kept within 0..100
  TColor Foreground() const { return m_foreground; }
  void SETFOREGROUND(TColor c);
  TColor Background() const { return m_background; }
  void SETBACKGROUND(TColor c);

  void Paint(TCanvas& canvas) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

 private:
  void UPDATEDRAWBUFFER();

  TBitmap m_buffer;
  TColor m_foreground_shade = 0x007F00;
  TColor m_foreground = 0x00FF00;
  TColor m_background = clBlack;
  int32_t m_position = 0;
};

class TZRNIndicator : public TIndicator {
 public:
  explicit TZRNIndicator(TComponent* owner) : TIndicator(owner) { ControlStyle |= csClickEvents; }
};

}  // namespace zrn
