/*
 * Shows one frame of an animated icon and moves it on with a timer. A load hands each frame's icon
 * bytes to MakeFrame, which fills m_frames; a tick calls STEP, whose OnChange invalidates the
 * control, and Paint then draws the picture at AniFile.Frame(). Mouse events keep the hover and
 * pressed flags, which choose the edge in button style, and can start and stop the timer.
 */
#include "controls/ani_icon.h"

#include <QWidget>

#include "controls/icon_frame.h"

#include "platform/ui/canvas.h"
#include "platform/ui/colour.h"
#include "platform/ui/timer.h"

namespace zrn {
namespace {

// A two-pixel edge: the outer ring in the first pair of colours, the inner in the second.
void two_ring_edge(TCanvas& c, int32_t w, int32_t h, TColor outer_lt, TColor outer_rb, TColor inner_lt,
                   TColor inner_rb) {
  // Inset 0 in a 32 x 32 control runs from 0 to 31, inset 1 from 1 to 30. Left and top take the
  // first colour, right and bottom the second.
  const auto ring = [&](int32_t inset, TColor lt, TColor rb) {
    const int32_t l = inset, t = inset, r = w - 1 - inset, b = h - 1 - inset;
    c.Pen.Color = lt;
    c.MoveTo(l, b);
    c.LineTo(l, t);
    c.LineTo(r, t);
    c.Pen.Color = rb;
    c.LineTo(r, b);
    c.LineTo(l - 1, b);
  };
  c.Pen.Width = 1;
  c.Pen.Style = TPenStyle::psSolid;
  ring(0, outer_lt, outer_rb);
  ring(1, inner_lt, inner_rb);
}

}  // namespace

TZRNAniIcon::TZRNAniIcon(TComponent* owner) : TCustomControl(owner), m_timer(new TTimer(nullptr)) {
  ControlStyle &= ~csOpaque;
  ControlStyle |= csClickEvents;
  m_timer->SetEnabled(false);
  m_timer->SetInterval(kTickMs);
  m_timer->OnTimer = [this](TComponent*) { AniFile.STEP(); };
  // Overwrites the slot even when decoding gives a null picture, so no frame of an earlier file
  // survives. The false result marks the slot empty for the clock.
  AniFile.MakeFrame = [this](int index, std::string_view icon) {
    QImage& frame = m_frames[static_cast<size_t>(index)];
    frame = decode_icon_frame(icon);
    return !frame.isNull();
  };
  AniFile.OnChange = [this] {
    ++m_changes;
    Invalidate();
  };
  SetBounds(Left(), Top(), 32, 32);
}

// The callbacks capture this, so they are cleared first. The timer was created without an owner
// and is deleted here.
TZRNAniIcon::~TZRNAniIcon() {
  AniFile.OnChange = nullptr;
  AniFile.MakeFrame = nullptr;
  delete m_timer;
}

// Stopping leaves the current frame on show, and starting again goes on from it.
void TZRNAniIcon::SETANIMATED(bool flag) {
  m_animated = flag;
  if (flag == m_timer_running) return;
  m_timer->SetEnabled(flag);
  m_timer_running = flag;
}

void TZRNAniIcon::SETFRAME(int32_t n) {
  AniFile.SETFRAME(n);
  // Read back because AniFile falls back to frame 0 for an index outside 0 to 63 or an empty slot.
  m_frame = AniFile.Frame();
  Invalidate();
}

void TZRNAniIcon::SETCENTER(bool flag) {
  m_center = flag;
  Invalidate();
}

bool TZRNAniIcon::load_picture_bytes(const std::string& bytes) { return AniFile.LOADFROMBYTES(bytes); }

void TZRNAniIcon::MouseEnter() {
  TCustomControl::MouseEnter();
  if (AnimateOnEnter && Enabled()) SETANIMATED(true);
  m_hover = true;
  Invalidate();
}

void TZRNAniIcon::MouseLeave() {
  TCustomControl::MouseLeave();
  // Stops the timer even if it was already running before the mouse came in.
  if (AnimateOnEnter && Enabled()) SETANIMATED(false);
  m_hover = false;
  Invalidate();
}

void TZRNAniIcon::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft) return;
  m_pressed = true;
  if (ButtonStyle) Invalidate();
}

void TZRNAniIcon::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // The release of any button ends the pressed state, though only the left one starts it.
  m_pressed = false;
  if (ButtonStyle) Invalidate();
}

void TZRNAniIcon::Paint(TCanvas& canvas) {
  // A transparent icon erases nothing, so what its parent painted shows through; the parent is
  // never asked to repaint from here, which would paint this control again from its own paint.
  if (!Transparent) {
    canvas.Brush.Color = ColorToRGB(effective_colour());
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
  }
  const int32_t w = Width(), h = Height();
  // A frame is placed for its own size, which puts the usual 32 x 32 one at w/2-16, h/2-16.
  if (const QImage& frame = m_frames[static_cast<size_t>(AniFile.Frame())]; !frame.isNull()) {
    // A 48-pixel frame in a width of 100 starts at 50 - 24 = 26. A 32-pixel one in a width of 20
    // starts at -6, so both sides are cut evenly.
    if (m_center)
      canvas.Draw(w / 2 - frame.width() / 2, h / 2 - frame.height() / 2, frame);
    else
      canvas.Draw(0, 0, frame);
  }
  // The edge is drawn over the picture, and pressed wins over hover.
  if (ButtonStyle) {
    if (m_pressed)
      two_ring_edge(canvas, w, h, clBtnShadow, clBtnHighlight, clBlack, clBtnFace);
    else if (m_hover)
      two_ring_edge(canvas, w, h, clBtnFace, clBlack, clBtnHighlight, clBtnShadow);
  }
  if (design_outline) {
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = TPenStyle::psDash;
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);
  }
}

}  // namespace zrn
