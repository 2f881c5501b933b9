/*
 * Shows a picture in a windowless element, at its own size or stretched to the client area.
 * Setters and loading meet in PICTURECHANGED, which adjusts the bounds before asking for a
 * repaint.
 */
#include "controls/bitmap_element.h"


namespace zrn {

TZRNBitmap::TZRNBitmap(TComponent* owner) : TGraphicControl(owner) { ControlStyle |= csClickEvents; }

TZRNBitmap::~TZRNBitmap() { release_mouse_holder(this); }

void TZRNBitmap::SETAUTOSIZE(bool v) {
  m_auto_size = v;
  PICTURECHANGED();
}

void TZRNBitmap::SETSTRETCH(bool v) {
  if (v == m_stretch) return;
  m_stretch = v;
  PICTURECHANGED();
}

void TZRNBitmap::PICTURECHANGED() {
  // A picture without width or height leaves the bounds alone, so auto-sizing never shrinks the
  // element to nothing.
  if (m_auto_size && Picture.Width() > 0 && Picture.Height() > 0)
    SetBounds(Left(), Top(), Picture.Width(), Picture.Height());
  Invalidate();
}

void TZRNBitmap::Paint(TCanvas& canvas) {
  if (Picture.Empty()) return;
  if (m_stretch)
    canvas.StretchDraw(ClientRect(), Picture.Bitmap.image());
  else
    canvas.Draw(0, 0, Picture.Bitmap.image());
}

void TZRNBitmap::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  // With no enter handler the mouse-over state is not touched at all.
  if (!Enabled() || !OnMouseEnter || !contains_point(x, y)) return;
  m_mouse.enter(*this);
}

void TZRNBitmap::CMMouseLeave() {
  if (!Enabled() || !OnMouseLeave) return;
  m_mouse.leave(*this);
}

bool TZRNBitmap::load_picture_bytes(const std::string& bytes) {
  // A failed load returns before the flag, the sizing and the repaint, so picture_loaded keeps its
  // earlier value.
  if (!Picture.Bitmap.load_from_bytes(bytes)) return false;
  picture_loaded = true;
  PICTURECHANGED();
  return true;
}

}  // namespace zrn
