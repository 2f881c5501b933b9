// TZRNBitBtn, the BITBTN element: a flat button showing a glyph with an optional caption under
// it, a raised frame while the mouse is over it and a sunken one while pressed, a grey lightened
// glyph when disabled, and mouse-over enter and leave events.
#pragma once

#include "controls/picture_target.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TZRNBitBtn : public TCustomControl, public PictureTarget {
 public:
  explicit TZRNBitBtn(TComponent* owner);
  ~TZRNBitBtn() override;

  bool Default() const { return m_default; }
  void SETDEFAULT(bool value);
  bool Down() const { return m_down; }
  void SETISDOWN(bool value);
  // The button's own caption, drawn under the glyph; empty: the glyph is centred.
  const std::string& ButtonCaption() const { return m_caption; }
  void SETCAPTION(const std::string& text);
  const TBitmap& Glyph() const { return m_glyph; }
  void SETGLYPH(const TBitmap& glyph);
  // The grey, lightened copy shown while disabled; its mask comes from the original glyph.
  const QImage& disabled_glyph() const { return m_disabled; }
  bool hovered() const { return m_hover; }
  bool pressed() const { return m_pressed; }
  bool active() const { return m_active; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseEnter() override {}
  void MouseLeave() override {}
  void CMMouseLeave() override;
  bool DialogKey(uint16_t key, TShiftState shift) override;
  void FocusChanged(TControl* sender) override;
  void EnabledChanged() override;
  void SetParent(TWinControl* parent) override;
  void ExecuteDefaultAction() override;
  void Paint(TCanvas& canvas) override;

  Kind picture_kind() const override { return Kind::kBitBtn; }
  bool load_picture_bytes(const std::string& bytes) override;
  void clear_picture() override;

 private:
  void GLYPHCHANGED();
  void TELLFORM();
  bool m_default = false;
  bool m_active = false;
  bool m_down = false;
  bool m_pressed = false;
  bool m_hover = false;
  std::string m_caption;
  TBitmap m_glyph;
  QImage m_masked;    // the glyph with its bottom-left colour transparent
  QImage m_disabled;  // grey and lightened, same mask
};

// A grey, lightened copy keeping the alpha of `masked` (the mask of the original glyph).
QImage disabled_glyph_of(const QImage& masked);

}  // namespace zrn
