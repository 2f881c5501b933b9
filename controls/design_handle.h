// TZRNHandle, the move-and-size frame of a DESIGN dialog: it lies over the element being edited
// (2 pixels larger on the left and top, 3 on the right and bottom) with four corner grips; a drag
// inside moves the element, a drag on a grip or an edge resizes it, arrow keys move it by one
// pixel, and presses outside the element go on to whatever lies under the pointer. The frame
// holds the mouse from ATTACH until the first move without the left button, and never past
// DETACH or its own end.
#pragma once

#include <QPointer>

#include <cstdint>

#include "platform/ui/control.h"

class QRubberBand;

namespace zrn {

enum class TDragStyle : uint8_t {
  dsMove, dsSizeTopLeft, dsSizeTopRight, dsSizeBottomLeft, dsSizeBottomRight, dsSizeTop, dsSizeLeft,
  dsSizeBottom, dsSizeRight
};
enum class TForwardMessage : uint8_t { fmMouseDown, fmMouseUp };

class TZRNHandle : public TCustomControl {
 public:
  explicit TZRNHandle(TComponent* owner);
  ~TZRNHandle() override;

  TControl* Child() const { return m_child; }
  void ATTACH(TControl* control);
  void DETACH();
  bool ISATTACHED() const { return m_child != nullptr; }
  TDragStyle drag_style() const { return m_drag_style; }
  bool dragging() const { return m_dragging; }
  // Whether the frame holds the mouse now.
  bool holds_mouse() const;
  TRect rubber_band() const { return m_band; }

  // Moves or resizes the attached element by the same amounts; without one nothing changes.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  bool WantsKey(uint16_t key, TShiftState shift) const override;

  TRect GETMODIFIEDRECT(int x, int y) const;
  // The drag style and cursor of the grip under a point of the frame.
  void grip_at(int x, int y, TDragStyle& style, int32_t& cursor) const;

 protected:
  void Notification(TComponent* component, bool removing) override;

 private:
  void set_frame_bounds(int32_t left, int32_t top, int32_t width, int32_t height);
  void capture_mouse();
  void release_mouse();
  void RUBBERBAND(int x, int y, bool show);
  void FORWARDMESSAGE(TForwardMessage kind, TMouseButton button, int x, int y);

  int m_down_x = 0, m_down_y = 0;
  TDragStyle m_drag_style = TDragStyle::dsMove;
  bool m_dragging = false;
  TRect m_band{};  // left, top, right, bottom in the parent's coordinates; all 0: none
  TControl* m_child = nullptr;
  QPointer<QRubberBand> m_band_widget;
};

}  // namespace zrn
