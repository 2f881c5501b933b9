#include "controls/mouse_over.h"

#include "engine/dialog_services.h"
#include "platform/ui/control.h"
#include "platform/ui/screen.h"

namespace zrn {
namespace {

// Watches the holder through free notification, so MOUSEINCONTROL never points at a freed
// control. Pointers are compared as they were stored: a component being freed is no longer whole
// enough to be converted.
class HolderWatch : public TComponent {
 public:
  HolderWatch() : TComponent(nullptr) {}

  void watch(TControl* control) {
    if (control == m_control) return;
    if (m_component) RemoveFreeNotification(m_component);
    m_control = control;
    m_component = control;
    if (m_component) FreeNotification(m_component);
  }
  // The holder, when MOUSEINCONTROL still names the control watched (a run start resets it).
  TControl* holder() const {
    return MOUSEINCONTROL != nullptr && MOUSEINCONTROL == static_cast<void*>(m_control) ? m_control : nullptr;
  }

 protected:
  void Notification(TComponent* component, bool removing) override {
    if (!removing || component != m_component) return;
    if (MOUSEINCONTROL == static_cast<void*>(m_control)) MOUSEINCONTROL = nullptr;
    m_control = nullptr;
    m_component = nullptr;
  }

 private:
  TControl* m_control = nullptr;
  TComponent* m_component = nullptr;
};

HolderWatch& watch() {
  static auto* w = new HolderWatch();  // never destroyed: holders may outlive statics
  return *w;
}

}  // namespace

TControl* mouse_over_holder() { return watch().holder(); }

void hand_over_mouse(TControl* element) {
  TControl* previous = mouse_over_holder();
  if (previous && previous != element) previous->CMMouseLeave();
}

void take_mouse_holder(TControl* element) {
  watch().watch(element);
  MOUSEINCONTROL = element;
}

void release_mouse_holder(TControl* element) {
  if (element && mouse_over_holder() == element) {
    MOUSEINCONTROL = nullptr;
    watch().watch(nullptr);
  }
}

void track_mouse_leave() {
  TControl* holder = mouse_over_holder();
  if (holder && control_at_cursor() != holder) holder->CMMouseLeave();
}

bool MouseOverState::enter(TControl& element) {
  if (m_inside) return false;
  hand_over_mouse(&element);
  m_inside = true;
  if (element.OnMouseEnter) element.OnMouseEnter(&element);
  take_mouse_holder(&element);
  return true;
}

bool MouseOverState::leave(TControl& element) {
  if (!m_inside) return false;
  m_inside = false;
  release_mouse_holder(&element);
  if (element.OnMouseLeave) element.OnMouseLeave(&element);
  return true;
}

}  // namespace zrn
