// Provisional: replaced by the drawn push button.
#pragma once
#include "platform/ui/control.h"
namespace zrn {
class TZRNFlatBtn : public TCustomControl {
 public:
  explicit TZRNFlatBtn(TComponent* owner);
  bool Default() const { return m_default; }
  bool Cancel() const { return m_cancel; }
  void SETDEFAULT(bool v) { m_default = v; }
  void SETCANCEL(bool v) { m_cancel = v; }
  TColor Face() const { return m_face; }
  TColor TextColor() const { return m_text; }
  void SETFACE(TColor c) { m_face = c; }
  void SETTEXTCOLOR(TColor c) { m_text = c; }
  int32_t ModalResult = 0;
 private:
  bool m_default = false, m_cancel = false;
  TColor m_face = clDefault, m_text = clDefault;
};
}  // namespace zrn
