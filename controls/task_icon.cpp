/*
 * Holds the element's icon, tip and active flag. The setters store a new value first and call
 * CHANGEICON only while active; the flag itself moves only when MAKEICON or KILLICON reports
 * success, which here neither does.
 */
#include "controls/task_icon.h"

#include <cstdint>

#include "controls/mouse_over.h"

namespace zrn {

// The id is the low 15 bits of the object's address, so it lies in 0..32767.
TZRNTaskIcon::TZRNTaskIcon(TComponent* owner)
    : TWinControl(owner), m_id(static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) & 0x7FFF)) {
  SetVisible(false);
}

TZRNTaskIcon::~TZRNTaskIcon() {
  if (m_active) SETACTIVE(false);
  release_mouse_holder(this);
}

void TZRNTaskIcon::SETACTIVE(bool value) {
  if (value == m_active) return;
  if (value) {
    INITICON();
    if (MAKEICON()) m_active = true;
  } else if (KILLICON()) {
    m_active = false;
  }
}

void TZRNTaskIcon::SETICON(const TIcon& value) {
  if (&value == &m_icon) return;
  m_icon = value;
  if (m_active) CHANGEICON();
}

void TZRNTaskIcon::SETTOOLTIP(const std::string& value) {
  if (value == m_tool_tip) return;
  m_tool_tip = value;
  if (m_active) CHANGEICON();
}

bool TZRNTaskIcon::CHANGEICON() { return false; }

bool TZRNTaskIcon::SHOWBALLOONTIP(const std::string&, const std::string&, TBalloonHintIcon) {
  return false;
}

void TZRNTaskIcon::DOMOUSELEAVE() {
  if (!m_mouse_over || !OnMouseLeave) return;
  OnMouseLeave(this);
  release_mouse_holder(this);
  m_mouse_over = false;
}

bool TZRNTaskIcon::load_picture_bytes(const std::string& bytes) {
  // Decoding into a local first means bytes that fail to load leave the current icon untouched.
  TIcon icon;
  if (!icon.load_from_bytes(bytes)) return false;
  SETICON(icon);
  return true;
}

}  // namespace zrn
