// TControl and its kinds. Each control hosts one QWidget; the control's virtual methods (Paint,
// mouse, key, focus, enter and leave) receive that widget's events. Handles are the widget's
// address, valid only while the live-widget registry holds it (widget_registry.h).
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/colour.h"
#include "platform/ui/component.h"
#include "platform/ui/font.h"

namespace zrn {

class TControl;
class TWinControl;
class TForm;

enum TControlStyle : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 2,
  csSetCaption = 1u << 3,
  csOpaque = 1u << 4,
  csDoubleClicks = 1u << 5,
};

// Text alignment inside a control (labels, status panels).
enum class TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };
enum TShiftFlag : uint32_t {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssMeta = 8, ssLeft = 16, ssRight = 32, ssMiddle = 64, ssDouble = 128
};
using TShiftState = uint32_t;

// Windows virtual-key codes for the keys the controls and forms look at.
namespace vk {
constexpr uint16_t kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
                   kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36,
                   kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46,
                   kF1 = 112;
}

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent = std::function<void(TComponent* sender, TMouseButton, TShiftState, int x, int y)>;
using TKeyEvent = std::function<void(TComponent* sender, uint16_t& key, TShiftState)>;

enum class TCursor : int16_t { crDefault = 0 };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  QWidget* widget() const { return m_widget.data(); }
  uint64_t Handle() const;  // the widget's address; 0 once the widget is gone

  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* parent);
  TForm* parent_form() const;  // the top-level form, or nullptr

  int32_t Left() const { return m_left; }
  int32_t Top() const { return m_top; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  void SetLeft(int32_t v) { SetBounds(v, m_top, m_width, m_height); }
  void SetTop(int32_t v) { SetBounds(m_left, v, m_width, m_height); }
  void SetWidth(int32_t v) { SetBounds(m_left, m_top, v, m_height); }
  void SetHeight(int32_t v) { SetBounds(m_left, m_top, m_width, v); }
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  virtual int32_t ClientWidth() const { return m_width; }
  virtual int32_t ClientHeight() const { return m_height; }

  bool Visible() const { return m_visible; }
  virtual void SetVisible(bool v);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  // Visible and every parent visible.
  bool IsVisible() const;

  TColor Color() const { return m_color; }
  void SetColor(TColor c);
  bool ParentColor = false;
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& f);
  bool ParentFont = true;

  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& text);
  const std::string& Hint() const { return m_hint; }
  void SetHint(const std::string& hint);
  bool ShowHint = true;
  int32_t Cursor() const { return m_cursor; }
  void SetCursor(int32_t cursor);  // a CURSORSTYLE value
  uint32_t ControlStyle = 0;

  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave, OnResize, OnEnter, OnExit,
      OnChange;
  TMouseEvent OnMouseDown, OnMouseUp;
  TKeyEvent OnKeyDown, OnKeyUp;

  void Invalidate();
  void Repaint() { Invalidate(); }
  void BringToFront();
  void SendToBack();
  // Whether (x, y) in client coordinates is inside.
  bool contains_point(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  // ---- virtual methods the widget's events reach ------------------------------------------
  virtual void Click();
  virtual void DblClick();
  virtual void Paint(TCanvas& canvas) { (void)canvas; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y) { (void)shift; (void)x; (void)y; }
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Resize();
  // What Enter and Escape do to the form's default and cancel controls when no control took the
  // dialog key.
  virtual void ExecuteDefaultAction() {}
  virtual void ExecuteCancelAction() {}
  // CM_MOUSELEAVE sent by another element or by the wait loop.
  virtual void CMMouseLeave() {}
  // The form's dialog key ($B005): true when the control acted on it (Enter, Escape).
  virtual bool DialogKey(uint16_t key, TShiftState shift) { (void)key; (void)shift; return false; }
  // The form's accelerator broadcast ($B006): true when the control took the character.
  virtual bool DialogChar(char32_t ch, TShiftState shift) { (void)ch; (void)shift; return false; }
  // CM_FOCUSCHANGED: the control that now has the focus (nullptr: none).
  virtual void FocusChanged(TControl* sender) { (void)sender; }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void TextChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  // A key the focused control keeps for itself instead of letting the form route it.
  virtual bool WantsKey(uint16_t key, TShiftState shift) const { (void)key; (void)shift; return false; }
  virtual bool is_windowed() const { return false; }
  virtual bool is_form() const { return false; }

  // Called by the widget host (platform/ui only).
  void paint_widget(QPainter& painter);
  bool handle_widget_event(QObject* watched, QEvent* event);
  // Whether the mouse button went down inside and has not been released (csCaptureMouse).
  bool mouse_captured() const { return m_pressed_button >= 0; }

 protected:
  // Replaces the default drawn widget by another one (wrappers of standard Qt controls); the
  // control takes ownership. Call from the constructor only.
  void adopt_widget(QWidget* widget);
  // Puts another widget in place of the hosted one during the control's life (a field that turns
  // multi-line): place, stacking, visibility, enabling, font, hint, cursor, focus policy and the
  // focus move over; what only the control knows (text, colours, signals) is the caller's. The
  // old widget is deleted, so the handle changes, as a re-created window's would.
  void replace_widget(QWidget* widget);
  // Mouse events of a child that covers the hosted widget (a scroll area's viewport, a combo's
  // edit field) reach the control as its own, in the hosted widget's coordinates.
  void watch_inner_widget(QWidget* inner);
  // The colour and font the control is drawn with after ParentColor/ParentFont.
  TColor effective_colour() const;

 private:
  friend class TWinControl;
  void apply_geometry();

  QPointer<QWidget> m_widget;
  std::vector<QPointer<QWidget>> m_inner;
  TWinControl* m_parent = nullptr;
  int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  bool m_visible = true;
  bool m_enabled = true;
  TColor m_color = clDefault;
  TFont m_font;
  std::string m_caption;
  std::string m_hint;
  int32_t m_cursor = 0;
  int m_pressed_button = -1;
};

// A control without a window of its own: never focused, stacked below windowed siblings.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
};

// A control that can hold children and take the focus.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  bool is_windowed() const override { return true; }
  int ControlCount() const { return static_cast<int>(m_children.size()); }
  TControl* Control(int i) const { return m_children[static_cast<size_t>(i)]; }
  const std::vector<TControl*>& children() const { return m_children; }
  // The widget the children's widgets live in (the form's client area, a group's inside).
  virtual QWidget* container_widget() const { return widget(); }
  // A child moved or changed its size.
  virtual void ChildBoundsChanged() {}

  bool TabStop() const { return m_tab_stop; }
  void SetTabStop(bool v);
  int TabOrder = -1;
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

 private:
  friend class TControl;
  std::vector<TControl*> m_children;
  bool m_tab_stop = false;
};

// A windowed control with its own canvas (Paint draws it).
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
};

// Windows-style shift state of a Qt modifier set, and the virtual-key code of a Qt key.
TShiftState shift_state_of(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
uint16_t virtual_key_of(int qt_key);
// The Qt key of a virtual-key code, 0 when there is none.
int qt_key_of(uint16_t virtual_key);

}  // namespace zrn
