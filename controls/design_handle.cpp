/*
 * Lays a frame over one element and turns mouse and key input into new bounds for it. ATTACH puts
 * the frame in the element's parent, so both share one coordinate system, and grabs the mouse.
 * Hovering picks the drag style, a press fixes the start point, moves only redraw an outline, and
 * the release applies the result through SetBounds, which carries the element along. Presses
 * outside the element and releases that end no drag are handed on to what lies below. DETACH
 * undoes all of this and also runs when the element is destroyed.
 */
#include "controls/design_handle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>
#include <cstdlib>


namespace zrn {
namespace {

// Both the side of a painted grip and the distance from an edge within which the pointer counts as
// on it.
constexpr int kGrip = 5;
// Applies to the frame, which is 5 larger than the element, so a frame at this limit leaves the
// element a size of 0.
constexpr int32_t kMinSize = 5;
// Cursor numbers of the grips (as CURSORSTYLE answers them).
constexpr int32_t crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crDrag = -12;

Qt::MouseButton qt_button(TMouseButton b) {
  switch (b) {
    case TMouseButton::mbLeft: return Qt::LeftButton;
    case TMouseButton::mbRight: return Qt::RightButton;
    case TMouseButton::mbMiddle: return Qt::MiddleButton;
    // Makes FORWARDMESSAGE drop the event, as there is no Qt button to send.
    default: return Qt::NoButton;
  }
}

}  // namespace

TZRNHandle::TZRNHandle(TComponent* owner) : TCustomControl(owner) {
  SetEnabled(false);
  SetVisible(false);
  SetTabStop(false);  // focused by the dialog when it attaches, never by Tab
  // Keeps Qt from erasing the background, so the element under the frame stays visible between the
  // grips.
  if (QWidget* w = widget()) w->setAttribute(Qt::WA_NoSystemBackground);
}

TZRNHandle::~TZRNHandle() {
  // A grab left behind would keep the pointer from every other window of the display.
  release_mouse();
  if (m_child) m_child->RemoveFreeNotification(this);
  // The band is a child of the dialog surface and may have gone with it; the QPointer is then null
  // and the delete does nothing.
  delete m_band_widget.data();
}

bool TZRNHandle::holds_mouse() const {
  const QWidget* w = widget();
  return w && QWidget::mouseGrabber() == w;
}

void TZRNHandle::capture_mouse() {
  // Qt lets only visible widgets grab the mouse, so ATTACH shows the frame before calling this.
  if (QWidget* w = widget(); w && w->isVisible()) w->grabMouse();
}

void TZRNHandle::release_mouse() {
  // Checks the grabber first so that a grab held by another widget is left alone.
  if (QWidget* w = widget(); w && QWidget::mouseGrabber() == w) w->releaseMouse();
}

void TZRNHandle::Notification(TComponent* component, bool removing) {
  if (removing && component == m_child) DETACH();
}

void TZRNHandle::ATTACH(TControl* control) {
  if (!control || control == m_child) return;
  // Drops the previous element first, including its free notification and any drag in progress.
  DETACH();
  SetParent(control->Parent());
  SetEnabled(true);
  SetVisible(true);
  // An element at 10,20 sized 100 by 30 gets a frame at 8,18 sized 105 by 35. SetBounds would not
  // do here: without an attached element it changes nothing, and with one it would move the
  // element.
  set_frame_bounds(control->Left() - 2, control->Top() - 2, control->Width() + 5, control->Height() + 5);
  BringToFront();
  m_child = control;
  control->FreeNotification(this);
  m_drag_style = TDragStyle::dsMove;
  capture_mouse();
}

void TZRNHandle::DETACH() {
  release_mouse();
  // Must come before SetParent(nullptr), since hiding the band also repaints the parent.
  if (m_dragging) RUBBERBAND(0, 0, false);
  m_dragging = false;
  SetEnabled(false);
  SetVisible(false);
  SetParent(nullptr);
  if (m_child) m_child->RemoveFreeNotification(this);
  m_child = nullptr;
  m_band = TRect{};
}

void TZRNHandle::set_frame_bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TCustomControl::SetBounds(left, top, width, height);
}

void TZRNHandle::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const bool was_visible = Visible();
  if (m_child) {
    // The differences are taken against the frame's old bounds, so the element has to change
    // before the frame does. Moving the frame from left 8 to 18 takes the element from 10 to 20.
    m_child->SetBounds(m_child->Left() + (left - Left()), m_child->Top() + (top - Top()),
                       m_child->Width() + (width - Width()), m_child->Height() + (height - Height()));
    set_frame_bounds(left, top, width, height);
  }
  if (!Visible()) SetVisible(was_visible);
}

void TZRNHandle::Paint(TCanvas& canvas) {
  if (!m_child) return;
  // Converts the element's position to frame coordinates. For an element at 10 and a frame at 8, l
  // is 0; with a width of 100, r is 104 and the right grips cover 99 to 104.
  const int32_t l = m_child->Left() - Left() - 2, t = m_child->Top() - Top() - 2;
  const int32_t r = l + m_child->Width() + 4, b = t + m_child->Height() + 4;
  canvas.Brush = TBrush{clBlack, TBrushStyle::bsSolid};
  for (const auto& [x, y] : {std::pair{l, t}, std::pair{r - kGrip, t}, std::pair{r - kGrip, b - kGrip}, std::pair{l, b - kGrip}})
    canvas.FillRect(Rect(x, y, x + kGrip, y + kGrip));
}

void TZRNHandle::grip_at(int x, int y, TDragStyle& style, int32_t& cursor) const {
  const TRect r = ClientRect();
  const bool left = std::abs(x - r.Left) < kGrip, right = std::abs(x - r.Right) < kGrip;
  const bool top = std::abs(y - r.Top) < kGrip, bottom = std::abs(y - r.Bottom) < kGrip;
  struct Row {
    bool near;
    TDragStyle style;
    int32_t cursor;
  };
  // The first matching row wins. Corners come before edges because a point in a corner is near two
  // edges as well.
  const Row rows[] = {
      {left && top, TDragStyle::dsSizeTopLeft, crSizeNWSE},
      {right && bottom, TDragStyle::dsSizeBottomRight, crSizeNWSE},
      {right && top, TDragStyle::dsSizeTopRight, crSizeNESW},
      {left && bottom, TDragStyle::dsSizeBottomLeft, crSizeNESW},
      {top, TDragStyle::dsSizeTop, crSizeNS},
      {bottom, TDragStyle::dsSizeBottom, crSizeNS},
      {left, TDragStyle::dsSizeLeft, crSizeWE},
      {right, TDragStyle::dsSizeRight, crSizeWE},
  };
  for (const Row& row : rows) {
    if (row.near) {
      style = row.style;
      cursor = row.cursor;
      return;
    }
  }
  style = TDragStyle::dsMove;
  cursor = 0;
}

TRect TZRNHandle::GETMODIFIEDRECT(int x, int y) const {
  // The point is relative to the frame, which stays put during a drag, so the distance from the
  // press is the whole change so far.
  const int32_t dx = x - m_down_x, dy = y - m_down_y;
  int32_t l = Left(), t = Top(), w = Width(), h = Height();
  switch (m_drag_style) {
    case TDragStyle::dsMove: l += dx; t += dy; break;
    // Sizing from the left or top moves that edge and takes the same amount off the size, which
    // holds the opposite edge still. With left 8 and width 105, a dx of 10 gives 18 and 95, and
    // the right edge stays at 113.
    case TDragStyle::dsSizeTopLeft: l += dx; t += dy; w -= dx; h -= dy; break;
    case TDragStyle::dsSizeTopRight: t += dy; w += dx; h -= dy; break;
    case TDragStyle::dsSizeBottomLeft: l += dx; w -= dx; h += dy; break;
    case TDragStyle::dsSizeBottomRight: w += dx; h += dy; break;
    case TDragStyle::dsSizeTop: t += dy; h -= dy; break;
    case TDragStyle::dsSizeLeft: l += dx; w -= dx; break;
    case TDragStyle::dsSizeBottom: h += dy; break;
    case TDragStyle::dsSizeRight: w += dx; break;
  }
  // A size below the minimum is made up on the right and bottom.
  return Rect(l, t, l + std::max(w, kMinSize), t + std::max(h, kMinSize));
}

// Screen-wide drawing is not ours to do: the band is an outline over the dialog.
void TZRNHandle::RUBBERBAND(int x, int y, bool show) {
  if (m_band_widget) m_band_widget->hide();
  m_band = TRect{};
  if (!show) {
    if (Parent()) Parent()->Invalidate();
    Invalidate();
    return;
  }
  const TRect r = GETMODIFIEDRECT(x, y);
  m_band = r;
  QWidget* surface = Parent() ? Parent()->container_widget() : nullptr;
  if (!surface) return;
  // After attaching to an element in another parent, the old band belongs to the wrong surface and
  // is rebuilt.
  if (!m_band_widget || m_band_widget->parentWidget() != surface) {
    delete m_band_widget.data();
    m_band_widget = new QRubberBand(QRubberBand::Rectangle, surface);
  }
  // Takes the frame's margins off again, so the outline shows the element's future place: a frame
  // rectangle at 18,18 sized 105 by 35 gives 20,20 and 100 by 30.
  m_band_widget->setGeometry(r.Left + 2, r.Top + 2, std::max(r.width() - 5, 1), std::max(r.height() - 5, 1));
  m_band_widget->show();
  m_band_widget->raise();
}

void TZRNHandle::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Frame coordinates become parent coordinates, which the element's bounds and FORWARDMESSAGE
  // use.
  const int px = x + Left(), py = y + Top();
  if (m_child && px >= m_child->Left() - 2 && px < m_child->Left() + m_child->Width() + 2 &&
      py >= m_child->Top() - 2 && py < m_child->Top() + m_child->Height() + 2) {
    if (button == TMouseButton::mbLeft) {
      m_down_x = x;
      m_down_y = y;
      m_dragging = true;
    }
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  // While the frame holds the mouse, presses far outside it arrive here too.
  SetCursor(0);
  FORWARDMESSAGE(TForwardMessage::fmMouseDown, button, px, py);
}

void TZRNHandle::MouseMove(TShiftState shift, int x, int y) {
  const bool left_held = (shift & ssLeft) != 0;
  // The left button is down but its press did not start a drag here, as when the button was
  // already held during ATTACH. The drag then starts from this point.
  if (left_held && !m_dragging) {
    m_down_x = x;
    m_down_y = y;
    m_dragging = true;
  } else {
    if (!left_held) release_mouse();
    TDragStyle style;
    int32_t cursor = 0;
    grip_at(x, y, style, cursor);
    if (m_dragging) {
      SetCursor(m_drag_style == TDragStyle::dsMove ? crDrag : cursor);
      RUBBERBAND(x, y, true);
    } else {
      SetCursor(cursor);
      // Set only while no drag runs, so a drag keeps the style it began with even when the pointer
      // crosses another grip.
      m_drag_style = style;
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TZRNHandle::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!m_dragging || button != TMouseButton::mbLeft) {
    FORWARDMESSAGE(TForwardMessage::fmMouseUp, button, x + Left(), y + Top());
    return;
  }
  if (const TWinControl* p = Parent()) {
    // Keeps the release point within the parent's client area. With the frame at left 8 and a
    // client width of 300, x is limited to -8 to 292.
    x = std::clamp(x, -Left(), p->ClientWidth() - Left());
    y = std::clamp(y, -Top(), p->ClientHeight() - Top());
  }
  // A click without movement leaves the element's bounds untouched.
  if (x != m_down_x || y != m_down_y) {
    Invalidate();
    const TRect r = GETMODIFIEDRECT(x, y);
    SetBounds(r.Left, r.Top, r.width(), r.height());
  }
  RUBBERBAND(x, y, false);
  m_dragging = false;
  SetCursor(0);
  release_mouse();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TZRNHandle::KeyDown(uint16_t& key, TShiftState shift) {
  switch (key) {
    case vk::kLeft: Invalidate(); SetBounds(Left() - 1, Top(), Width(), Height()); break;
    case vk::kUp: Invalidate(); SetBounds(Left(), Top() - 1, Width(), Height()); break;
    case vk::kRight: Invalidate(); SetBounds(Left() + 1, Top(), Width(), Height()); break;
    case vk::kDown: Invalidate(); SetBounds(Left(), Top() + 1, Width(), Height()); break;
    default: break;
  }
  TCustomControl::KeyDown(key, shift);
}

bool TZRNHandle::WantsKey(uint16_t key, TShiftState) const {
  // These must match the keys KeyDown handles.
  return key == vk::kLeft || key == vk::kRight || key == vk::kUp || key == vk::kDown;
}

// The press or release goes to the first windowed element under the point (not a frame), in the
// parent's order, with the point relative to it; else to the parent itself.
void TZRNHandle::FORWARDMESSAGE(TForwardMessage kind, TMouseButton button, int x, int y) {
  const Qt::MouseButton b = qt_button(button);
  TWinControl* parent = Parent();
  if (b == Qt::NoButton || !parent) return;
  TControl* target = parent;
  QWidget* receiver = parent->container_widget();
  QPoint at(x, y);
  for (TControl* c : parent->children()) {
    // Frames are skipped, or this one could receive its own event again. A point over an element
    // without a window goes to the parent.
    if (!c->is_windowed() || dynamic_cast<TZRNHandle*>(c)) continue;
    if (x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() && y < c->Top() + c->Height()) {
      target = c;
      receiver = c->widget();
      at = QPoint(x - c->Left(), y - c->Top());
      break;
    }
  }
  if (!receiver) return;
  // Handed to the target's own handling, as its window would get the message: sent through Qt,
  // a press the target's widget leaves alone would travel on to the dialog behind it.
  const bool down = kind == TForwardMessage::fmMouseDown;
  // Qt expects the buttons still held after the event, so a press lists its button and a release
  // lists none.
  QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(at),
                    QPointF(receiver->mapToGlobal(at)), b, down ? Qt::MouseButtons(b) : Qt::MouseButtons(),
                    Qt::NoModifier);
  target->handle_widget_event(receiver, &event);
}

}  // namespace zrn
