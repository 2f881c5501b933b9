// TZRNTaskIcon, the TASKICON element: a notification-area icon with a tip, click, mouse-over and
// balloon events. This desktop offers the element no notification area, so every icon
// operation reports failure: the element never becomes active, shows nothing and raises no
// events of its own, while its icon and tip still follow every setter.
#pragma once

#include <functional>
#include <string>

#include "controls/picture_target.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics.h"

namespace zrn {

enum class TBalloonHintIcon : uint8_t { bitNone, bitInfo, bitWarning, bitError };

class TZRNTaskIcon : public TWinControl, public PictureTarget {
 public:
  explicit TZRNTaskIcon(TComponent* owner);
  ~TZRNTaskIcon() override;

  bool Active() const { return m_active; }
  void SETACTIVE(bool value);
  const TIcon& Icon() const { return m_icon; }
  void SETICON(const TIcon& value);
  const std::string& ToolTip() const { return m_tool_tip; }
  void SETTOOLTIP(const std::string& value);
  int32_t icon_id() const { return m_id; }

  bool CHANGEICON();
  bool SHOWBALLOONTIP(const std::string& title, const std::string& text, TBalloonHintIcon icon);
  // The WAIT loop's leave for the holder of the mouse-over state.
  void DOMOUSELEAVE();
  void CMMouseLeave() override { DOMOUSELEAVE(); }

  std::function<void(TComponent*)> OnBalloonClick;

  Kind picture_kind() const override { return Kind::kTaskIcon; }
  bool load_picture_bytes(const std::string& bytes) override;

 private:
  // The notification area's own operations; none is available here.
  bool MAKEICON() { return false; }
  bool KILLICON() { return false; }
  void INITICON() {}

  bool m_active = false;
  TIcon m_icon;
  std::string m_tool_tip;
  int32_t m_id = 0;
  bool m_mouse_over = false;
};

}  // namespace zrn
