// TZRNBitmap, the BITMAP element: a picture at its natural size or stretched, optionally sizing
// the element to it, with mouse-over enter and leave events. It keeps the drawing state of the
// BITMAP command (pen, brush, font) between commands.
#pragma once

#include "controls/mouse_over.h"
#include "controls/picture_target.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

class TZRNBitmap : public TGraphicControl, public PictureTarget {
 public:
  explicit TZRNBitmap(TComponent* owner);
  ~TZRNBitmap() override;

  bool AutoSize() const { return m_auto_size; }
  void SETAUTOSIZE(bool v);  // also when unchanged: sizes the element to the picture again
  bool Stretch() const { return m_stretch; }
  void SETSTRETCH(bool v);
  TPicture Picture;
  // After every change of Picture: AutoSize sizing, then a repaint.
  void PICTURECHANGED();

  bool invisible = false;        // part of the outline of an INVISIBLE dialog
  TColor key_colour = -1;        // -1: the picture's bottom-left pixel
  bool picture_loaded = false;   // a bitmap was loaded (DEPTH answers only then)
  // The BITMAP command's canvas state, kept between commands.
  TPen pen;
  TBrush brush;
  TFont font;

  void Paint(TCanvas& canvas) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  // The toolkit's own enter and leave play no part in the mouse-over protocol.
  void MouseEnter() override {}
  void MouseLeave() override {}
  void CMMouseLeave() override;

  Kind picture_kind() const override { return Kind::kBitmap; }
  bool load_picture_bytes(const std::string& bytes) override;
  void picture_resource_missing() override { picture_loaded = false; }

 private:
  bool m_auto_size = false;
  bool m_stretch = false;
  MouseOverState m_mouse;
};

}  // namespace zrn
