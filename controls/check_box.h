// TZRNCheck: the CHECK element over QCheckBox. OnClick hears the user's clicks and key presses
// that toggle it; the script's own changes raise no click.
#pragma once

#include "controls/save_key.h"
#include "platform/ui/control.h"

class QCheckBox;

namespace zrn {

class TZRNCheck : public TWinControl, public TSaveKeyHolder {
 public:
  explicit TZRNCheck(TComponent* owner);
  bool Checked() const;
  void SetChecked(bool value);

 protected:
  void TextChanged() override;
  void ColorChanged() override;
  void FontChanged() override;

 private:
  QCheckBox* box() const;
};

}  // namespace zrn
