// TZRNEdit: the EDIT element, a single-line edit field over QLineEdit.
#pragma once

#include <QLineEdit>

#include "controls/save_key.h"
#include "controls/script_text_mark.h"
#include "platform/ui/control.h"

namespace zrn {

class TZRNEdit : public TWinControl, public TScriptTextMark, public TSaveKeyHolder {
 public:
  explicit TZRNEdit(TComponent* owner);
  std::string Text() const;
  void SetText(const std::string& text);
  std::string current_text() const override { return Text(); }
  void SetPasswordChar(bool on);
  void SetReadOnly(bool on);
  void SetTextHint(const std::string& hint);
  // Enter pressed in the field (the ENTER option).
  TNotifyEvent OnEnterKey;

 protected:
  void ColorChanged() override;
  void FontChanged() override;

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

}  // namespace zrn
