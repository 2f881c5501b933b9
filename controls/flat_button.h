// TZRNFlatBtn, the BUTTON element: a push button drawn as a rounded shape whose colours come from
// the surface behind it, with hover, pressed, default and cancel states, the space key, Enter and
// Escape through the form, and an accelerator marked with "&" in its caption.
#pragma once

#include <cstdint>

#include "platform/ui/control.h"

namespace zrn {

class TZRNFlatBtn : public TCustomControl {
 public:
  explicit TZRNFlatBtn(TComponent* owner);

  bool Default() const { return m_default; }
  void SETDEFAULT(bool value);
  bool Cancel() const { return m_cancel; }
  void SETCANCEL(bool value);
  // clDefault or clNone: chosen from the surface.
  TColor Face() const { return m_face; }
  void SETFACE(TColor value);
  TColor TextColor() const { return m_text_colour; }
  void SETTEXTCOLOR(TColor value);
  // Copied to the form when the button is clicked (0: nothing).
  int32_t ModalResult = 0;

  bool pressed() const { return m_pressed; }
  bool hovered() const { return m_hover; }
  // Whether Enter clicks this button.
  bool active() const { return m_active; }

  // Registers the button as its form's default and cancel control, or withdraws it.
  void TELLFORM();

  void Click() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool DialogChar(char32_t ch, TShiftState shift) override;
  bool DialogKey(uint16_t key, TShiftState shift) override;
  void SetParent(TWinControl* parent) override;
  void ExecuteDefaultAction() override;
  void ExecuteCancelAction() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void FocusChanged(TControl* sender) override;
  void EnabledChanged() override;
  void FontChanged() override;
  void TextChanged() override;
  void Paint(TCanvas& canvas) override;

  // The corner radius of a button of that size.
  static int corner_radius(int32_t width, int32_t height);

 private:
  bool can_act() const { return Enabled() && IsVisible(); }

  bool m_default = false;
  bool m_cancel = false;
  bool m_pressed = false;
  bool m_hover = false;
  bool m_active = false;
  TColor m_face = clDefault;
  TColor m_text_colour = clDefault;
};

}  // namespace zrn
