/*
 * Draws a push button and turns its various triggers into one Click, which first hands ModalResult
 * to the form. Mouse, key and focus handlers only change the pressed, hover and active flags and
 * ask for a repaint; Paint derives colours and text position from them. TELLFORM keeps the form's
 * default and cancel controls in step with the button's own flags. Space clicks on release, while
 * Enter, Escape and the accelerator click at once.
 */
#include "controls/flat_button.h"

#include "controls/colour_helpers.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/form.h"

namespace zrn {
namespace {

// Space, Enter and Escape act on the button only without these modifiers; accelerators are not
// checked against them.
constexpr TShiftState kShiftKeys = ssShift | ssCtrl | ssAlt | ssMeta;
// Fills darker than this are lightened when hovered or pressed; text on fills darker than the
// other threshold is white.
constexpr int kDarkFillBelow = 60;
// Used for a set face colour without a text colour: brightness 139 gives white text, 140 black.
constexpr int kWhiteTextBelow = 140;

struct Colours {
  TColor fill, text;
};

}  // namespace

TZRNFlatBtn::TZRNFlatBtn(TComponent* owner) : TCustomControl(owner) {
  // Assigned, not added, so it replaces the inherited style flags. Opaque holds because Paint
  // fills the whole client area, corners included.
  ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csOpaque;
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

// ---- properties ---------------------------------------------------------------------------

void TZRNFlatBtn::SETDEFAULT(bool value) {
  if (value == m_default) return;
  m_default = value;
  // Takes effect at once; the next focus change decides again which button Enter belongs to.
  m_active = value;
  TELLFORM();
  Invalidate();
}

void TZRNFlatBtn::SETCANCEL(bool value) {
  // No repaint is needed, since the cancel flag does not show in the drawing.
  m_cancel = value;
  TELLFORM();
}

void TZRNFlatBtn::SETFACE(TColor value) {
  if (value == m_face) return;
  m_face = value;
  Invalidate();
}

void TZRNFlatBtn::SETTEXTCOLOR(TColor value) {
  if (value == m_text_colour) return;
  m_text_colour = value;
  Invalidate();
}

// Withdraws only where the form still names this button, so clearing a flag here does not remove
// another button's registration. Without a form nothing happens; SetParent calls again later.
void TZRNFlatBtn::TELLFORM() {
  TForm* form = parent_form();
  if (!form) return;
  if (m_default) form->SetDefaultControl(this);
  else if (form->DefaultControl() == this) form->SetDefaultControl(nullptr);
  if (m_cancel) form->SetCancelControl(this);
  else if (form->CancelControl() == this) form->SetCancelControl(nullptr);
}

void TZRNFlatBtn::SetParent(TWinControl* parent) {
  // The inherited call comes first so that parent_form() can find the new form. Flags set before
  // the button had a parent are registered here.
  TCustomControl::SetParent(parent);
  if (parent) TELLFORM();
}

// ---- clicks and the mouse ---------------------------------------------------------------------

void TZRNFlatBtn::Click() {
  // Set before the inherited Click, so whatever that runs finds the result in place and can still
  // change it.
  if (ModalResult != 0) {
    if (TForm* form = parent_form()) form->SetModalResult(ModalResult);
  }
  TCustomControl::Click();
}

void TZRNFlatBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::mbLeft || !Enabled()) return;
  // Pressed and hover are separate because the pressed look needs both: dragging off a held button
  // shows it released, and coming back shows it pressed again.
  m_pressed = true;
  m_hover = true;
  Invalidate();
}

void TZRNFlatBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    m_pressed = false;
    // The mouse is captured during a press, so the release can happen outside the button; the
    // hover state is worked out from the position.
    m_hover = ClientRect().contains(x, y);
    Invalidate();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

// OnMouseEnter and OnMouseLeave are the button's own events: they fire here only, never from the
// inherited handlers, and a disabled button raises neither.
void TZRNFlatBtn::MouseEnter() {
  if (!Enabled()) return;
  m_hover = true;
  Invalidate();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TZRNFlatBtn::MouseLeave() {
  // Without a preceding hover there is nothing to undo and no leave event. A button disabled while
  // hovered still loses the hover look.
  if (!m_hover) return;
  m_hover = false;
  Invalidate();
  if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

// ---- keys and focus -------------------------------------------------------------------------

void TZRNFlatBtn::KeyDown(uint16_t& key, TShiftState shift) {
  // The inherited handler gets the key by reference first; if it changes the key, Space does not
  // press the button.
  TCustomControl::KeyDown(key, shift);
  if (key != vk::kSpace || (shift & kShiftKeys) != 0 || !Enabled()) return;
  m_pressed = true;
  m_hover = true;
  Invalidate();
}

void TZRNFlatBtn::KeyUp(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // A release counts only after a press: if Space went down elsewhere, or DoExit cleared the flag
  // meanwhile, there is no click.
  if (key != vk::kSpace || !m_pressed) return;
  m_pressed = false;
  m_hover = false;
  Invalidate();
  // Comes last, with the flags already reset, because Click can run code that changes the form or
  // the button.
  if (Enabled()) Click();
}

bool TZRNFlatBtn::DialogKey(uint16_t key, TShiftState shift) {
  const bool mine = (key == vk::kReturn && m_active) || (key == vk::kEscape && m_cancel);
  // A disabled or hidden button lets the key pass on to the inherited handling.
  if (mine && (shift & kShiftKeys) == 0 && can_act()) {
    Click();
    return true;
  }
  return TCustomControl::DialogKey(key, shift);
}

bool TZRNFlatBtn::DialogChar(char32_t ch, TShiftState shift) {
  if (IsAccel(ch, Caption()) && can_act()) {
    Click();
    return true;
  }
  return TCustomControl::DialogChar(ch, shift);
}

// Example with default button A and another button B: focus on B makes B active and A not; focus
// moving on to an edit makes A active again.
void TZRNFlatBtn::FocusChanged(TControl* sender) {
  // Enter belongs to the focused button, or to the default one while no button has the focus.
  if (dynamic_cast<TZRNFlatBtn*>(sender)) m_active = sender == this;
  else m_active = m_default;
  TCustomControl::FocusChanged(sender);
}

// The state, the font and the caption all show in the drawing.
void TZRNFlatBtn::EnabledChanged() {
  TCustomControl::EnabledChanged();
  Invalidate();
}

void TZRNFlatBtn::FontChanged() {
  TCustomControl::FontChanged();
  Invalidate();
}

void TZRNFlatBtn::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}

void TZRNFlatBtn::ExecuteDefaultAction() {
  if (can_act()) Click();
}

void TZRNFlatBtn::ExecuteCancelAction() {
  if (can_act()) Click();
}

void TZRNFlatBtn::DoEnter() {
  TCustomControl::DoEnter();
  // While focused, this button stands in as the form's active default control.
  if (TForm* form = parent_form()) form->SetActiveDefaultControl(this);
  Invalidate();
}

void TZRNFlatBtn::DoExit() {
  TCustomControl::DoExit();
  if (TForm* form = parent_form()) {
    // Another button may already have taken this place, and its entry must stay.
    if (form->ActiveDefaultControl() == this) form->SetActiveDefaultControl(nullptr);
  }
  // Cancels a press with Space still held when the focus leaves, so the later release does not
  // click.
  m_pressed = false;
  Invalidate();
}

// ---- painting -------------------------------------------------------------------------------

int TZRNFlatBtn::corner_radius(int32_t width, int32_t height) {
  // Examples: 75 by 25 gives 6, 40 by 16 gives 4, and 8 by 25 gives 4, as two corners must fit
  // into the width.
  int r = 6;
  if (height < 20) r = height / 4;
  if (2 * r > height) r = height / 2;
  if (2 * r > width) r = width / 2;
  return r;
}

void TZRNFlatBtn::Paint(TCanvas& canvas) {
  const TColor surface = ZRNPARENTRGB(this);
  const bool dark = is_dark_surface(surface);
  const bool enabled = Enabled();

  Colours c;
  // A set face colour wins over everything, including the accent of a default button. Otherwise
  // the fill is the accent or a shade mixed from the surface behind.
  if (!is_automatic_colour(m_face)) {
    c.fill = ColorToRGB(m_face);
    if (!is_automatic_colour(m_text_colour)) c.text = ColorToRGB(m_text_colour);
    else c.text = ZRNLUM(c.fill) < kWhiteTextBelow ? clWhite : clBlack;
  } else {
    const bool accent = m_default && enabled;
    if (accent) c = {ZRNACCENT(), clWhite};
    else if (dark) c = {ZRNMIX(surface, clWhite, 22), clWhite};
    else c = {ZRNMIX(surface, clBlack, 9), clBlack};
    // The accent fill keeps its white text even when a text colour is set.
    if (!accent && !is_automatic_colour(m_text_colour)) c.text = ColorToRGB(m_text_colour);
  }

  if (!enabled) {
    c.fill = ZRNMIX(c.fill, surface, 55);
    // Uses the fill just faded on the line before, so the text fades towards what is really behind
    // it; swapping the two lines would change the result.
    c.text = ZRNMIX(c.text, c.fill, 55);
  } else if (m_hover && m_pressed) {
    // Darkening an almost black fill would hardly show, so brightness 59 is mixed with white and
    // 60 with black. Hovering alone lightens both.
    c.fill = ZRNLUM(c.fill) < kDarkFillBelow ? ZRNMIX(c.fill, clWhite, 18) : ZRNMIX(c.fill, clBlack, 16);
  } else if (m_hover) {
    c.fill = ZRNLUM(c.fill) < kDarkFillBelow ? ZRNMIX(c.fill, clWhite, 9) : ZRNMIX(c.fill, clWhite, 12);
  }

  const TRect r = ClientRect();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = surface;
  // Painted first, so the corners outside the rounded shape show the parent's colour.
  canvas.FillRect(r);
  ZRNROUNDFILL(canvas, r, corner_radius(r.width(), r.height()), c.fill);

  canvas.Font = Font();
  canvas.Font.Color = c.text;
  canvas.Brush.Style = TBrushStyle::bsClear;
  const std::string text = caption_without_prefix(Caption());
  TRect tr = r;
  if (m_pressed && m_hover) {
    // Both edges move, so the text sinks by one pixel and stays centred.
    ++tr.Top;
    ++tr.Bottom;
  }
  const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
  // Text 95 wide in a width of 75 starts at -10 and overflows by 10 on either side.
  if (tr.height() < th || tr.width() < tw) {
    // Too big to fit: centred anyway, so it overflows evenly on both sides.
    canvas.TextOut(tr.Left + (tr.width() - tw) / 2, tr.Top + (tr.height() - th) / 2, text);
  } else {
    canvas.DrawText(text, tr, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
  }
}

}  // namespace zrn
