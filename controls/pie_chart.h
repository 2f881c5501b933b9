// TSimplePie, the tilted pie gauge behind the PIECHART element: a disc with an 11-pixel rim
// whose sector shows Position percent. A second drawing in a bitmap gives the outline an
// INVISIBLE dialog is shaped by.
#pragma once

#include <cstdint>

#include <QRegion>

#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TSimplePie : public TGraphicControl {
 public:
  explicit TSimplePie(TComponent* owner);

  int32_t Position() const { return m_position; }
  void SETPOSITION(int32_t n);  // kept within 0..100
  TColor Basecolor() const { return m_base; }
  void SETBASECOLOR(TColor c);
  TColor Usedcolor() const { return m_used; }
  void SETUSEDCOLOR(TColor c);

  void Paint(TCanvas& canvas) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  const TBitmap& draw_buffer() const { return m_draw_buffer; }
  // Every pixel of the drawing buffer that differs from its bottom-left one, in the control's
  // coordinates.
  QRegion outline_region() const;

 private:
  void UPDATEDRAWBUFFER();

  TColor m_base_shade, m_used_shade;
  TColor m_base = 0xFF00FF;
  TColor m_used = 0xFF0000;
  int32_t m_position = 64;
  TBitmap m_draw_buffer;
};

class TZRNPieChart : public TSimplePie {
 public:
  explicit TZRNPieChart(TComponent* owner) : TSimplePie(owner) { ControlStyle |= csClickEvents; }
};


}  // namespace zrn
