// TZRNTrackbar: the TRACKBAR element over QSlider. Positions count as the toolkit's track bar
// counts them: a vertical bar has its minimum at the top. OnClick hears the user's moves and
// clicks, never the script's own changes.
#pragma once

#include <cstdint>

#include "controls/save_key.h"
#include "platform/ui/control.h"

class QSlider;

namespace zrn {

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum class TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };

class TZRNTrackbar : public TWinControl, public TSaveKeyHolder {
 public:
  explicit TZRNTrackbar(TComponent* owner);

  int32_t Position() const;
  void SetPosition(int32_t value);  // kept within Min..Max
  int32_t Min() const;
  int32_t Max() const;
  void SetMin(int32_t value);  // a Max below it follows
  void SetMax(int32_t value);  // a Min above it follows
  int32_t PageSize() const;
  void SetPageSize(int32_t value);
  int32_t LineSize() const;
  void SetLineSize(int32_t value);
  int32_t Frequency() const;
  void SetFrequency(int32_t value);
  TTrackBarOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TTrackBarOrientation value);
  TTickMark TickMarks() const { return m_ticks; }
  void SetTickMarks(TTickMark value);

  // The script's value: the position, or 100 - position on a vertical bar (so that the value
  // grows upward), both ways; worked out in 64 bits and kept within the range.
  int64_t script_value() const;
  void set_script_value(int64_t value);

 private:
  QSlider* slider() const;
  void apply_ticks();

  TTrackBarOrientation m_orientation = TTrackBarOrientation::trHorizontal;
  TTickMark m_ticks = TTickMark::tmBottomRight;
  bool m_setting = false;
};

}  // namespace zrn
