// The mouse-over hand-over of the elements that raise their own enter and leave events through
// one holder, MOUSEINCONTROL: the element entered sends the previous holder its leave first, so
// the leave event is always queued before the new enter event; WAIT sends the holder its leave
// once the mouse is elsewhere; a freed holder is forgotten.
#pragma once

namespace zrn {

class TControl;

// The control holding the mouse-over state (what MOUSEINCONTROL points at), or nullptr.
TControl* mouse_over_holder();
// The mouse has just come over `element` (whose own flag is still clear): a holder other than it
// receives its CMMouseLeave now, synchronously. No messages are pumped: this runs inside a mouse
// handler, where a pump could free the element or re-enter the handler.
void hand_over_mouse(TControl* element);
// `element` becomes the holder; it is forgotten when freed.
void take_mouse_holder(TControl* element);
// `element` gives the state up when it holds it.
void release_mouse_holder(TControl* element);
// A pass of the wait loop: when the control under the cursor is not the holder, the holder
// receives its CMMouseLeave (a holder that is no widget, such as a task icon, handles that call
// as its own leave routine).
void track_mouse_leave();

// The per-element flag and the protocol's steps in their order.
class MouseOverState {
 public:
  bool inside() const { return m_inside; }
  // The mouse moved over the element: unless the flag is set already, the previous holder
  // leaves, the flag is set, OnMouseEnter fires and the element becomes the holder. True when it
  // entered.
  bool enter(TControl& element);
  // CM_MOUSELEAVE: when the flag is set it is cleared, the holder released and OnMouseLeave
  // fired. True when it left.
  bool leave(TControl& element);

 private:
  bool m_inside = false;
};

}  // namespace zrn
