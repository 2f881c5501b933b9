/*
 * Joins a control to the Qt widget that shows it. The control holds position, visibility, font,
 * cursor and enabled state itself and pushes them to the widget while one exists, so they survive
 * a change of widget. Events arrive through a ControlEventFilter in handle_widget_event, which
 * turns them into calls such as MouseDown and Click that run the assigned handlers; keys go
 * through the parent form. Painting runs from paintEvent through paint_widget to Paint. Before a
 * widget is deleted it is unregistered and its filters are detached, so late events do not reach
 * the control.
 */
#include "platform/ui/control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/ui/control_widget.h"
#include "platform/ui/cursor.h"
#include "platform/ui/deferred_free.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "platform/ui/widget_registry.h"

namespace zrn {

// ---- the drawn widget ---------------------------------------------------------------------

ControlWidget::ControlWidget(TControl* control, QWidget* parent) : QWidget(parent), m_control(control) {
  setAttribute(Qt::WA_Hover, false);
  // Without tracking, Qt sends move events only while a button is held, and MouseMove would miss
  // plain hovering.
  setMouseTracking(true);
}

void ControlWidget::paintEvent(QPaintEvent*) {
  if (!m_control) return;
  QPainter painter(this);
  m_control->paint_widget(painter);
}

// The event filter has already run the control's handlers. Accepting here stops Qt from offering
// the same press to the parent widget, whose control would then hear it too.
void ControlWidget::mousePressEvent(QMouseEvent* event) { event->setAccepted(m_control != nullptr); }
void ControlWidget::mouseReleaseEvent(QMouseEvent* event) { event->setAccepted(m_control != nullptr); }
void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->setAccepted(m_control != nullptr); }

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event) {
  return m_control && m_control->handle_widget_event(watched, event);
}

namespace {

TMouseButton button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    case Qt::XButton1: return TMouseButton::mbExtra1;
    case Qt::XButton2: return TMouseButton::mbExtra2;
    // A button without a case above, Qt::NoButton included, counts as the left one.
    default: return TMouseButton::mbLeft;
  }
}

// A control without a window goes above the windowless siblings before it and below every
// windowed one (children() lists siblings from the bottom up).
void stack_below_windowed(QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent) return;
  for (QObject* o : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (!sibling || sibling == w) continue;
    const TControl* c = control_of_widget(sibling);
    if (c && c->widget() == sibling && c->is_windowed()) {
      // The first windowed sibling found is the lowest one, so going just under it also puts the
      // widget below the others.
      w->stackUnder(sibling);
      return;
    }
  }
  w->raise();
}

}  // namespace

TShiftState shift_state_of(Qt::KeyboardModifiers m, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::MetaModifier) s |= ssMeta;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

uint16_t virtual_key_of(int k) {
  // Ranges map by offset: Qt::Key_C is Qt::Key_A + 2, which gives 'A' + 2, or 'C'. A key that is
  // in no range and not in the table gives 0.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<uint16_t>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<uint16_t>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<uint16_t>(vk::kF1 + (k - Qt::Key_F1));
  struct Row { int qt; uint16_t code; };
  static constexpr Row kKeys[] = {
      {Qt::Key_Backspace, vk::kBack}, {Qt::Key_Tab, vk::kTab}, {Qt::Key_Backtab, vk::kTab},
      {Qt::Key_Return, vk::kReturn}, {Qt::Key_Enter, vk::kReturn}, {Qt::Key_Shift, vk::kShift},
      {Qt::Key_Control, vk::kControl}, {Qt::Key_Alt, vk::kMenu}, {Qt::Key_Escape, vk::kEscape},
      {Qt::Key_Space, vk::kSpace}, {Qt::Key_PageUp, vk::kPrior}, {Qt::Key_PageDown, vk::kNext},
      {Qt::Key_End, vk::kEnd}, {Qt::Key_Home, vk::kHome}, {Qt::Key_Left, vk::kLeft},
      {Qt::Key_Up, vk::kUp}, {Qt::Key_Right, vk::kRight}, {Qt::Key_Down, vk::kDown},
      {Qt::Key_Insert, vk::kInsert}, {Qt::Key_Delete, vk::kDelete},
  };
  for (const Row& r : kKeys)
    if (r.qt == k) return r.code;
  return 0;
}

int qt_key_of(uint16_t code) {
  if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
  if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
  if (code >= vk::kF1 && code < vk::kF1 + 24) return Qt::Key_F1 + (code - vk::kF1);
  // Where two Qt keys share a code, only one is listed: vk::kReturn gives Key_Return, not
  // Key_Enter, and vk::kTab gives Key_Tab, not Key_Backtab. Shift, Control and Alt are left out,
  // so their codes give 0.
  static constexpr int kCandidates[] = {
      Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp,
      Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
      Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete};
  for (int k : kCandidates)
    if (virtual_key_of(k) == code) return k;
  return 0;
}

// ---- TControl -----------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // Assigned directly, because SetFont would clear ParentFont.
  m_font = desktop_font();
  adopt_widget(new ControlWidget(this));
}

TControl::~TControl() {
  // parent_form climbs through m_parent, so the form must be told before that link is cut below.
  if (TForm* form = parent_form()) form->control_destroyed(this);
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
  }
  // An inner widget may already be gone, in which case its QPointer reads null. The filters of
  // those left are detached, since such a widget can still receive events after this control is
  // destroyed.
  for (const QPointer<QWidget>& inner : m_inner) {
    if (!inner) continue;
    for (QObject* f : inner->children())
      if (auto* filter = dynamic_cast<ControlEventFilter*>(f)) filter->detach();
  }
  if (QWidget* w = m_widget.data()) {
    unregister_widget(w);
    if (auto* cw = dynamic_cast<ControlWidget*>(w)) cw->detach();
    for (QObject* f : w->children())
      if (auto* filter = dynamic_cast<ControlEventFilter*>(f)) filter->detach();
    // Deleted in place: taking it out of its parent first would walk the window's whole focus
    // chain for every control, making a dialog's teardown quadratic in its element count.
    delete w;
  }
}

// Takes over the widget and deletes the previous one. The new one starts hidden and without focus;
// SetParent decides whether it shows, and SetTabStop gives a windowed control its focus policy.
void TControl::adopt_widget(QWidget* widget) {
  if (QWidget* old = m_widget.data()) {
    unregister_widget(old);
    if (auto* cw = dynamic_cast<ControlWidget*>(old)) cw->detach();
    delete old;
  }
  m_widget = widget;
  register_widget(widget, this);
  widget->installEventFilter(new ControlEventFilter(this, widget));
  widget->hide();
  widget->setFocusPolicy(Qt::NoFocus);
  apply_geometry();
}

// Changes the widget under a living control and carries over its place among the siblings, focus
// policy and focus. Without an old widget it is the same as adopt_widget.
void TControl::replace_widget(QWidget* widget) {
  QWidget* old = m_widget.data();
  if (!old) {
    adopt_widget(widget);
    return;
  }
  // Read before the old widget is hidden, since hiding takes the focus away from it.
  const bool had_focus = old->hasFocus();
  const Qt::FocusPolicy policy = old->focusPolicy();
  unregister_widget(old);
  // Detached before the old widget is hidden and deleted, so that its loss of focus is not heard
  // as DoExit.
  for (QObject* f : old->children())
    if (auto* filter = dynamic_cast<ControlEventFilter*>(f)) filter->detach();
  // The list starts empty for the new widget, so its inner widgets have to be passed to
  // watch_inner_widget again.
  m_inner.clear();
  m_widget = widget;
  register_widget(widget, this);
  widget->installEventFilter(new ControlEventFilter(this, widget));
  widget->setFocusPolicy(policy);
  if (old->parentWidget()) {
    widget->setParent(old->parentWidget());
    // stackUnder works only between widgets of one parent, so it follows setParent and comes while
    // the old widget is still in place.
    widget->stackUnder(old);
  }
  apply_geometry();
  widget->setEnabled(m_enabled);
  if (!ParentFont) widget->setFont(m_font.to_qfont());
  widget->setToolTip(ShowHint ? QString::fromStdString(m_hint) : QString());
  if (m_cursor != 0) widget->setCursor(QCursor(cursor_shape_of(m_cursor)));
  widget->setVisible(m_visible && m_parent != nullptr);
  old->hide();
  old->setParent(nullptr);
  delete old;
  if (had_focus) widget->setFocus(Qt::OtherFocusReason);
}

void TControl::watch_inner_widget(QWidget* inner) {
  if (!inner) return;
  m_inner.emplace_back(inner);
  inner->installEventFilter(new ControlEventFilter(this, inner));
}

uint64_t TControl::Handle() const { return m_widget ? handle_of(m_widget.data()) : 0; }

// A form returns itself; a control whose chain of parents ends without a form gives nullptr.
TForm* TControl::parent_form() const {
  const TControl* c = this;
  while (c && !c->is_form()) c = c->m_parent;
  return c ? static_cast<TForm*>(const_cast<TControl*>(c)) : nullptr;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == m_parent) return;
  if (m_parent) {
    // Told while m_parent still leads to the old form. This also happens when the control only
    // moves to another parent within the same form.
    if (TForm* form = parent_form()) form->control_destroyed(this);
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  m_parent = parent;
  if (QWidget* w = m_widget.data()) {
    if (parent) {
      parent->m_children.push_back(this);
      w->setParent(parent->container_widget());
    } else {
      w->hide();
      w->setParent(nullptr);
    }
    // setParent hides the widget, and the geometry was not applied while it had no parent, so both
    // are set again here.
    apply_geometry();
    // A widget without a parent would become a window of its own: it stays hidden.
    w->setVisible(m_visible && parent != nullptr);
    if (!is_windowed() && parent) stack_below_windowed(w);
  }
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Sizes the toolkit could hold without allocating window-sized stores beyond reason.
  auto clamp_pos = [](int32_t v) { return std::clamp<int32_t>(v, -32767, 32767); };
  // A width of -5 becomes 0 and one of 40000 becomes 32767; positions are limited on both sides of
  // zero.
  auto clamp_size = [](int32_t v) { return std::clamp<int32_t>(v, 0, 32767); };
  left = clamp_pos(left); top = clamp_pos(top); width = clamp_size(width); height = clamp_size(height);
  const bool resized = width != m_width || height != m_height;
  m_left = left; m_top = top; m_width = width; m_height = height;
  apply_geometry();
  // The parent hears of each call, after the fields and the widget hold the new values. Resize
  // runs only when the width or height differs after clamping, so a pure move does not call it.
  if (m_parent) m_parent->ChildBoundsChanged();
  if (resized) Resize();
}

void TControl::apply_geometry() {
  if (QWidget* w = m_widget.data()) {
    // A widget without a parent counts as a window too, so its bounds wait in the fields until
    // SetParent applies them.
    if (!w->isWindow()) w->setGeometry(m_left, m_top, m_width, m_height);
  }
}

// Follows the controls' own flags and not the state of the widgets, so one hidden ancestor is
// enough for false, and a control without a parent answers from its own flag.
bool TControl::IsVisible() const {
  for (const TControl* c = this; c; c = c->m_parent)
    if (!c->m_visible) return false;
  return true;
}

void TControl::SetVisible(bool v) {
  // The wish is kept even when the widget is a window and is left alone; SetParent uses it later.
  m_visible = v;
  if (QWidget* w = m_widget.data()) {
    if (!w->isWindow()) w->setVisible(v && m_parent != nullptr);
  }
}

void TControl::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  if (QWidget* w = m_widget.data()) w->setEnabled(v);
  EnabledChanged();
}

TColor TControl::effective_colour() const {
  // Climbs to the first ancestor with a colour of its own. At the top of the chain m_color is used
  // even if ParentColor is set.
  if (ParentColor && m_parent) return m_parent->effective_colour();
  return m_color;
}

void TControl::SetColor(TColor c) {
  // Cleared before the comparison, so that setting the colour already held also stops the control
  // from following its parent.
  ParentColor = false;
  if (c == m_color) return;
  m_color = c;
  ColorChanged();
}

void TControl::SetFont(const TFont& f) {
  ParentFont = false;
  if (f == m_font) return;
  m_font = f;
  if (QWidget* w = m_widget.data()) w->setFont(f.to_qfont());
  FontChanged();
}

void TControl::SetCaption(const std::string& text) {
  if (text == m_caption) return;
  m_caption = text;
  TextChanged();
}

void TControl::SetHint(const std::string& hint) {
  m_hint = hint;
  if (QWidget* w = m_widget.data()) w->setToolTip(QString::fromStdString(hint));
}

void TControl::SetCursor(int32_t cursor) {
  m_cursor = cursor;
  if (QWidget* w = m_widget.data()) {
    if (cursor == 0) w->unsetCursor();
    else w->setCursor(QCursor(cursor_shape_of(cursor)));
  }
}

void TControl::Invalidate() {
  // update() only schedules a repaint, so several calls in a row can end in one paintEvent.
  if (QWidget* w = m_widget.data()) w->update();
}

void TControl::BringToFront() {
  // Changes the stacking of the widgets only; the order in the parent's m_children stays.
  if (QWidget* w = m_widget.data()) w->raise();
}

void TControl::SendToBack() {
  if (QWidget* w = m_widget.data()) w->lower();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

// The key is passed by reference, so a change made by the handler reaches the caller.
void TControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::paint_widget(QPainter& painter) {
  // Each paint gets a new canvas, so a pen or brush changed in one Paint does not carry over to
  // the next.
  TCanvas canvas(&painter);
  canvas.Font = m_font;
  Paint(canvas);
}

// True ends the delivery of the event, false lets the widget handle it as well. Most handled cases
// return !alive, so the widget's own behaviour follows as long as it still exists.
bool TControl::handle_widget_event(QObject* watched, QEvent* event) {
  QWidget* w = m_widget.data();
  if (!w) return false;
  // Events of the form's client area reach the form as its own (see TForm); mouse events of a
  // watched inner widget reach the control in the hosted widget's coordinates.
  QWidget* inner = nullptr;
  if (watched != w && !(is_form() && watched == static_cast<TWinControl*>(this)->container_widget())) {
    for (const QPointer<QWidget>& i : m_inner)
      if (i.data() == watched) inner = i.data();
    const QEvent::Type t = event->type();
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
                       t == QEvent::MouseButtonRelease || t == QEvent::MouseMove;
    if (!inner || !mouse) return false;
  }
  const auto position_of = [&](QMouseEvent* me) {
    // For an inner widget placed at (4, 3), a press at (10, 10) inside it is reported as (14, 13).
    const QPoint p = me->position().toPoint();
    return inner ? inner->mapTo(w, p) : p;
  };
  // Every handler below may free this control (a click that removes its own element, a close):
  // the guard tells us whether it still exists afterwards, and a freed widget's event is
  // swallowed so that Qt does not go on to deliver it to the deleted receiver.
  QPointer<QWidget> alive(w);
  // Nothing is freed while a handler runs: what it tears down waits for the next safe point.
  UiBusy busy;
  // The guard watches the widget, so a handler that replaces the widget ends the event in the same
  // way as one that frees the control.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = position_of(me);
      const TShiftState shift = shift_state_of(me->modifiers(), me->buttons()) |
                                (event->type() == QEvent::MouseButtonDblClick ? TShiftState{ssDouble} : TShiftState{0});
      if (!m_enabled) return true;
      // Stored before the handler runs, for the release to compare with. A second button pressed
      // meanwhile overwrites it, and releasing the first then gives no click.
      m_pressed_button = static_cast<int>(button_of(me->button()));
      MouseDown(button_of(me->button()), shift, p.x(), p.y());
      // Qt sends a double click in place of the second press, so handlers hear MouseDown with
      // ssDouble and then DblClick; the release that follows can still give a Click.
      if (alive && event->type() == QEvent::MouseButtonDblClick) DblClick();
      return !alive;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = position_of(me);
      const TMouseButton b = button_of(me->button());
      const bool was_pressed = m_pressed_button == static_cast<int>(b);
      m_pressed_button = -1;
      // A disabled control hears no mouse input, except the release of a press it took while it
      // was still enabled.
      if (!m_enabled && !was_pressed) return true;
      // Qt's buttons() no longer holds the button being released, so a left MouseUp comes without
      // ssLeft, while the left MouseDown had it.
      MouseUp(b, shift_state_of(me->modifiers(), me->buttons()), p.x(), p.y());
      // A click needs the press and the release on this control, with the pointer still inside.
      // m_enabled is tested again because MouseUp may have disabled the control.
      if (alive && was_pressed && b == TMouseButton::mbLeft && (ControlStyle & csClickEvents) &&
          m_enabled && contains_point(p.x(), p.y()))
        Click();
      return !alive;
    }
    case QEvent::MouseMove: {
      if (!m_enabled) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = position_of(me);
      MouseMove(shift_state_of(me->modifiers(), me->buttons()), p.x(), p.y());
      return !alive;
    }
    case QEvent::Enter:
      MouseEnter();
      return !alive;
    case QEvent::Leave:
      MouseLeave();
      return !alive;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // A popup (a combo's open list, a context menu) takes the keyboard for a while; the
      // control keeps the focus meanwhile.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
      if (event->type() == QEvent::FocusOut) {
        DoExit();
        return !alive;
      }
      // The form learns of the new focus before the OnEnter handler runs. That call may itself end
      // the widget, hence the test before DoEnter.
      if (TForm* form = parent_form()) form->focus_entered(this);
      if (alive) DoEnter();
      return !alive;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(event);
      // A key the focused control did not take travels up to its parents' widgets: only the
      // focused control (or the form, when nothing inside it has the focus) hears it here.
      QWidget* focus = QApplication::focusWidget();
      if (is_form() ? (focus && focus != w && focus != static_cast<TWinControl*>(this)->container_widget())
                    : w != focus)
        return false;
      // A held key arrives as repeated pairs of release and press. Dropping the repeated releases
      // leaves several key downs and one final key up.
      if (event->type() == QEvent::KeyRelease && ke->isAutoRepeat()) return false;
      TForm* form = parent_form();
      const bool taken = form && form->route_control_key(this, ke);
      return taken || !alive;
    }
    default:
      return false;
  }
}

// ---- kinds ----------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
  if (QWidget* w = widget()) w->setFocusPolicy(Qt::NoFocus);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// SetParent(nullptr) takes the child out of m_children, which is what ends the loop. The children
// live on, hidden and without a parent, until their owner frees them.
TWinControl::~TWinControl() {
  // Children leave first: Qt would otherwise delete their widgets with ours while the controls
  // (owned by the dialog, not by us) still point at them.
  while (!m_children.empty()) m_children.back()->SetParent(nullptr);
}

void TWinControl::SetTabStop(bool v) {
  m_tab_stop = v;
  // Without a tab stop the control can still be focused by a click. adopt_widget resets the policy
  // to NoFocus, so a widget adopted later needs this call again.
  if (QWidget* w = widget()) w->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const {
  const QWidget* w = widget();
  return w && Enabled() && IsVisible() && w->focusPolicy() != Qt::NoFocus;
}

bool TWinControl::Focused() const {
  const QWidget* w = widget();
  return w && w->hasFocus();
}

void TWinControl::SetFocus() {
  if (QWidget* w = widget()) {
    // A widget in an inactive window does not receive the keyboard until that window is activated,
    // so the window comes first where raising is allowed.
    if (QWidget* win = w->window(); win && windows_can_be_raised()) win->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
  }
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

}  // namespace zrn
