// TMacProgress, the drawn progress bar, and TZRNProgress, the PROGRESS element built on it: a
// rounded track with a rounded filled part, both coloured from the surface behind the bar unless
// given. The bar has no window and no background of its own.
#pragma once

#include <cstdint>

#include "platform/ui/control.h"

namespace zrn {

enum class TProgressBarOrientation : uint8_t { pbHorizontal = 0, pbVertical = 1 };

class TMacProgress : public TGraphicControl {
 public:
  explicit TMacProgress(TComponent* owner);

  int32_t Min() const { return m_min; }
  int32_t Max() const { return m_max; }
  int32_t Position() const { return m_position; }
  void SETMIN(int32_t v);
  void SETMAX(int32_t v);
  // Kept within Min..Max; Max wins when Min is above it.
  void SETPOSITION(int32_t v);
  // clDefault, clNone and -1: chosen from the surface.
  TColor BarColor() const { return m_bar_colour; }
  void SETBARCOLOR(TColor c);
  // clDefault, clNone and -1: the accent colour.
  TColor SelectionColor() const { return m_selection_colour; }
  void SETSELECTIONCOLOR(TColor c);
  TProgressBarOrientation Orientation() const { return m_orientation; }
  void SETORIENTATION(TProgressBarOrientation o);
  // Set by the SMOOTH creation option; the drawing does not read it.
  bool Smooth = false;

  void Paint(TCanvas& canvas) override;

  // The corner radius of a bar of that size and orientation.
  static int corner_radius(int32_t width, int32_t height, TProgressBarOrientation orientation);
  // The filled rectangle for the current values, or an empty one when nothing is filled.
  TRect filled_rect() const;

 private:
  int32_t m_min = 0;
  int32_t m_max = 100;
  int32_t m_position = 0;
  TColor m_bar_colour = clDefault;
  TColor m_selection_colour = clDefault;
  TProgressBarOrientation m_orientation = TProgressBarOrientation::pbHorizontal;
};

class TZRNProgress : public TMacProgress {
 public:
  using TMacProgress::TMacProgress;
};

}  // namespace zrn
