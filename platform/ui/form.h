// TForm: a top-level window with a client area, its key routing (default and cancel controls,
// the dialog-key and accelerator broadcasts, key preview), the focus-changed broadcast, showing
// normally or modally (a local event loop with application modality) and the close sequence.
#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>

#include "platform/ui/control.h"

class QKeyEvent;
class QScrollArea;
class QEventLoop;

namespace zrn {

enum class TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum class TFormStyle : uint8_t { fsNormal, fsStayOnTop, fsSystemStayOnTop };
enum class TPosition : uint8_t { poDesigned, poScreenCenter };
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

constexpr int32_t mrNone = 0, mrOk = 1, mrCancel = 2;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  bool is_form() const override { return true; }
  QWidget* container_widget() const override { return m_client; }

  // Window geometry: the client area's screen position and the window's size, both without any
  // window-manager frame.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SetClientWidth(int32_t w);
  void SetClientHeight(int32_t h);
  // Space taken above the client area (a menu bar).
  void SetClientTopInset(int32_t inset);
  // A bar (the menu bar) laid out across the window in that space.
  void SetTopBar(QWidget* bar);

  TBorderStyle BorderStyle() const { return m_border; }
  void SetBorderStyle(TBorderStyle b);
  uint8_t BorderIcons() const { return m_icons; }
  void SetBorderIcons(uint8_t icons);
  TFormStyle FormStyle() const { return m_style; }
  void SetFormStyle(TFormStyle s);
  TPosition Position = TPosition::poDesigned;
  TWindowState WindowState() const;
  void SetWindowState(TWindowState s);
  // Scroll bars on both sides and a client area as large as its controls reach.
  bool AutoScroll() const { return m_scroll != nullptr; }
  void SetAutoScroll(bool on);
  void ChildBoundsChanged() override;
  bool KeyPreview = false;

  void Show();
  void Hide();
  // Shows the form modally and returns its modal result once the modal state ends.
  int32_t ShowModal();
  bool Modal() const { return m_modal_loop != nullptr; }
  int32_t ModalResult() const { return m_modal_result; }
  // A result other than mrNone ends the modal loop, which then runs the close sequence.
  void SetModalResult(int32_t result);
  // The close sequence: CloseQuery, then OnClose and its action (modal forms end their loop).
  void Close();
  // Frees the form at the next safe point (deferred_free.h).
  void Release();

  TControl* ActiveControl() const { return m_active; }
  TControl* DefaultControl() const { return m_default; }
  void SetDefaultControl(TControl* c) { m_default = c; }
  TControl* CancelControl() const { return m_cancel; }
  void SetCancelControl(TControl* c) { m_cancel = c; }
  TControl* ActiveDefaultControl() const { return m_active_default; }
  void SetActiveDefaultControl(TControl* c) { m_active_default = c; }

  std::function<void(TComponent* sender, bool& can_close)> OnCloseQuery;
  std::function<void(TComponent* sender, TCloseAction& action)> OnClose;
  TNotifyEvent OnShow, OnHide, OnPaint;
  // Files dropped on the window, when it accepts drops.
  std::function<void(const std::vector<std::string>& names)> OnDropFiles;

  // Every control inside the form, depth first in child order.
  void for_each_control(const std::function<void(TControl*)>& fn) const;

  // platform/ui internals: focus, key routing, destruction of controls inside the form.
  void focus_entered(TControl* control);
  virtual void control_destroyed(TControl* control);
  bool route_control_key(TControl* control, QKeyEvent* event);
  bool route_unhandled_key(QKeyEvent* event);
  void user_close();
  void shown();
  void client_resized();

 protected:
  void TextChanged() override;
  void ColorChanged() override;
  void Paint(TCanvas& canvas) override;

 private:
  void apply_window_flags();
  void layout_client();
  int32_t scroll_bar_extent() const;
  void apply_fixed_size();
  bool dialog_key(uint16_t key, TShiftState shift);
  bool dialog_char(char32_t ch, TShiftState shift);

  QWidget* m_client = nullptr;
  QScrollArea* m_scroll = nullptr;
  int32_t m_client_top = 0;
  QPointer<QWidget> m_top_bar;
  TBorderStyle m_border = TBorderStyle::bsSizeable;
  uint8_t m_icons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle m_style = TFormStyle::fsNormal;
  TControl* m_active = nullptr;
  TControl* m_default = nullptr;
  TControl* m_cancel = nullptr;
  TControl* m_active_default = nullptr;
  QEventLoop* m_modal_loop = nullptr;
  bool m_closing = false;
  int32_t m_modal_result = mrNone;
};

}  // namespace zrn
