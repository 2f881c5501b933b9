// TZRNSpinEdit: the SPIN element over QSpinBox. While PassUnclamped is set a value outside the
// limits is kept as given (the widget's range then widens to hold it); entering the field or the
// script's setting of a value clears it, and values are limited again.
#pragma once

#include <cstdint>

#include "controls/save_key.h"
#include "platform/ui/control.h"

namespace zrn {

class SpinBoxWidget;

class TZRNSpinEdit : public TWinControl, public TSaveKeyHolder {
 public:
  explicit TZRNSpinEdit(TComponent* owner);

  int32_t Value() const;
  void SetValue(int32_t value);
  int32_t MinValue() const { return m_min; }
  int32_t MaxValue() const { return m_max; }
  void SetMinValue(int32_t value);
  void SetMaxValue(int32_t value);
  int32_t Increment() const;
  void SetIncrement(int32_t value);
  bool EditorEnabled() const;
  void SetEditorEnabled(bool value);
  bool PassUnclamped() const { return m_pass_unclamped; }
  void SetPassUnclamped(bool value);
  // The value a given one becomes: itself while PassUnclamped, else limited to the range.
  int32_t GetLimitedValue(int32_t value) const;

  void DoEnter() override;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  SpinBoxWidget* spin() const;
  void apply_range(int32_t value);

  int32_t m_min = 0, m_max = 100;
  bool m_pass_unclamped = false;
};

}  // namespace zrn
