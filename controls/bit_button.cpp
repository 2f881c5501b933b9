/*
 * Runs and paints a flat glyph button whose look hangs on a few flags. Mouse handlers set pressed
 * and hovered, callers set down, and the default setting together with focus changes decides
 * whether the button is active and so answers Return. Handlers change flags and call Invalidate,
 * and Paint alone turns the flags into frame, glyph and caption. The masked and disabled images
 * are worked out once per glyph change, so painting only picks one of them.
 */
#include "controls/bit_button.h"

#include "controls/mouse_over.h"
#include "platform/ui/form.h"

namespace zrn {

namespace {
constexpr TShiftState kShiftKeys = ssShift | ssCtrl | ssAlt | ssMeta;
}  // namespace

// Converting to 32-bit ARGB first is what lets each scan line be read and written as QRgb pixels.
QImage disabled_glyph_of(const QImage& masked) {
  QImage out = masked.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Grey, then 40 % of the way to white; the alpha is the original glyph's mask.
      const int grey = qGray(row[x]);
      // Black becomes 102, grey 100 becomes 100 + 155 * 40 / 100 = 162, and white stays 255, so
      // the result cannot leave the byte range.
      const int light = grey + (255 - grey) * 40 / 100;
      row[x] = qRgba(light, light, light, qAlpha(row[x]));
    }
  }
  return out;
}

TZRNBitBtn::TZRNBitBtn(TComponent* owner) : TCustomControl(owner) {
  ControlStyle |= csClickEvents | csOpaque;
  ParentColor = true;
  SetBounds(0, 0, 40, 40);
}

TZRNBitBtn::~TZRNBitBtn() { release_mouse_holder(this); }

void TZRNBitBtn::SETDEFAULT(bool value) {
  m_default = value;
  // Active follows at once, so Return works for a new default button without waiting for the next
  // focus change.
  m_active = value;
  TELLFORM();
  Invalidate();
}

// The default button is the form's default control; a BITBTN is never its cancel control.
void TZRNBitBtn::TELLFORM() {
  TForm* form = parent_form();
  // A button without a form has nobody to tell; SetParent calls this again once there is a parent.
  if (!form) return;
  // Switching the default off clears the form's entry only if it is this button, so another
  // button's claim survives.
  if (m_default) form->SetDefaultControl(this);
  else if (form->DefaultControl() == this) form->SetDefaultControl(nullptr);
}

void TZRNBitBtn::SetParent(TWinControl* parent) {
  TCustomControl::SetParent(parent);
  if (parent) TELLFORM();
}

void TZRNBitBtn::SETISDOWN(bool value) {
  m_down = value;
  Invalidate();
}

void TZRNBitBtn::SETCAPTION(const std::string& text) {
  if (text != m_caption) m_caption = text;
  Invalidate();
}

void TZRNBitBtn::SETGLYPH(const TBitmap& glyph) {
  m_glyph = glyph;
  GLYPHCHANGED();
}

void TZRNBitBtn::GLYPHCHANGED() {
  // Both derived images must follow every glyph change, because Paint draws them and never the
  // glyph itself. A null mask result gives a null disabled image.
  m_masked = masked_by_bottom_left(m_glyph.image());
  m_disabled = m_masked.isNull() ? QImage() : disabled_glyph_of(m_masked);
  Invalidate();
}

bool TZRNBitBtn::load_picture_bytes(const std::string& bytes) {
  // The bytes are decoded into a temporary, so a failed load leaves the present glyph standing.
  TBitmap next;
  if (!next.load_from_bytes(bytes)) return false;
  SETGLYPH(next);
  return true;
}

void TZRNBitBtn::clear_picture() { SETGLYPH(TBitmap()); }

void TZRNBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled() || m_down) return;
  TCustomControl::MouseDown(button, shift, x, y);
  m_pressed = true;
  Invalidate();
}

void TZRNBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!Enabled() || m_down) return;
  TCustomControl::MouseUp(button, shift, x, y);
  m_pressed = false;
  Invalidate();
}

void TZRNBitBtn::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (!Enabled()) return;
  if (contains_point(x, y)) {
    // Further moves inside the button end here, so the enter event comes once per visit rather
    // than once per move.
    if (m_hover) return;
    hand_over_mouse(this);
    // The flag is set before the enter event runs, so a handler already sees the button as
    // hovered.
    m_hover = true;
    Invalidate();
    if (OnMouseEnter) OnMouseEnter(this);
    take_mouse_holder(this);
  } else if (m_hover) {
    // Leaving by a move only clears the look; the leave event comes with CMMouseLeave.
    m_hover = false;
    Invalidate();
    release_mouse_holder(this);
  }
}

void TZRNBitBtn::CMMouseLeave() {
  if (!Enabled() || !m_hover || m_down) return;
  m_hover = false;
  Invalidate();
  release_mouse_holder(this);
  if (OnMouseLeave) OnMouseLeave(this);
}

bool TZRNBitBtn::DialogKey(uint16_t key, TShiftState shift) {
  // The mask looks at the four keyboard modifiers only; other bits in the shift state do not stop
  // Return. A handled key returns true and skips the inherited handling.
  if (key == vk::kReturn && m_active && (shift & kShiftKeys) == 0 && Enabled() && IsVisible()) {
    Click();
    return true;
  }
  return TCustomControl::DialogKey(key, shift);
}

void TZRNBitBtn::FocusChanged(TControl* sender) {
  // A focused button of this class takes Return from the default one: every other such button goes
  // inactive. When focus moves to another kind of control, each falls back to its own default
  // setting.
  if (dynamic_cast<TZRNBitBtn*>(sender)) m_active = sender == this;
  else m_active = m_default;
  TCustomControl::FocusChanged(sender);
}

void TZRNBitBtn::EnabledChanged() {
  TCustomControl::EnabledChanged();
  // Disabling also drops the down state, and enabling again does not bring it back.
  if (!Enabled()) m_pressed = m_down = m_hover = false;
  Invalidate();
}

void TZRNBitBtn::ExecuteDefaultAction() {
  if (Enabled() && IsVisible()) Click();
}

namespace {
void frame3d(TCanvas& c, const TRect& r, TColor top_left, TColor bottom_right) {
  c.Pen.Width = 1;
  c.Pen.Style = TPenStyle::psSolid;
  c.Pen.Color = top_left;
  // One unbroken path: up the left side, along the top, then in the second colour down the right
  // side and back along the bottom. Right and Bottom lie one past the last pixel, hence the - 1.
  c.MoveTo(r.Left, r.Bottom - 1);
  c.LineTo(r.Left, r.Top);
  c.LineTo(r.Right - 1, r.Top);
  c.Pen.Color = bottom_right;
  c.LineTo(r.Right - 1, r.Bottom - 1);
  c.LineTo(r.Left - 1, r.Bottom - 1);
}
}  // namespace

void TZRNBitBtn::Paint(TCanvas& canvas) {
  const TRect client = ClientRect();
  canvas.Brush.Color = effective_colour();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(client);
  // Down shows the sunken frame wherever the mouse is. A press shows it only while hovering, so
  // dragging off a pressed button leaves it with no frame.
  if (m_down || m_pressed) {
    if (m_hover || m_down) frame3d(canvas, client, clBtnShadow, clBtnHighlight);
  } else if (m_hover) {
    frame3d(canvas, client, clBtnHighlight, clBtnShadow);
  }
  const int gw = m_glyph.Width(), gh = m_glyph.Height();
  // With a caption the glyph sits 2 pixels from the top, otherwise it is centred. In a button 40
  // high, a glyph 16 high starts at 12 without a caption; with one it starts at 2 and the text at
  // 2 + 16 + 2 = 20.
  const int top = m_caption.empty() ? (Height() - gh) / 2 : 2;
  const int left = (Width() - gw) / 2;
  TRect g = Rect(left, top, left + gw, top + gh);
  if (!m_glyph.Empty()) {
    TRect at = g;
    // Only the down state shifts the glyph, and the caption below, by one pixel; a mere press does
    // not.
    if (m_down) at = Rect(g.Left + 1, g.Top + 1, g.Right + 1, g.Bottom + 1);
    canvas.Draw(at.Left, at.Top, Enabled() ? m_masked : m_disabled);
  }
  if (m_caption.empty()) return;
  canvas.Font = Font();
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int tw = canvas.TextWidth(m_caption);
  const int th = canvas.TextHeight(m_caption);
  TRect t = Rect(0, 0, tw, th);
  const int dx = Width() / 2 - tw / 2 + (m_down ? 1 : 0);
  const int dy = g.Bottom + 2 + (m_down ? 1 : 0);
  t = Rect(t.Left + dx, t.Top + dy, t.Right + dx, t.Bottom + dy);
  constexpr uint32_t kFlags = dt::kCenter | dt::kSingleLine | dt::kNoClip;
  if (!Enabled()) {
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel right and
    // down, then the shadow-coloured text over it, so the order matters.
    TRect engraved = Rect(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
    canvas.Font.Color = clBtnHighlight;
    canvas.DrawText(m_caption, engraved, kFlags);
    canvas.Font.Color = clBtnShadow;
  }
  canvas.DrawText(m_caption, t, kFlags);
}

}  // namespace zrn
