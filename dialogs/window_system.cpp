// The window lookup's view of the runtime's own windows: every listed dialog is a form, every
// windowed element inside it a child. Adapters are looked up by the live-widget registry, so a
// handle from a script never reaches a freed control.
#include "dialogs/window_system.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

#include "controls/win_class.h"
#include "dialogs/dialog_list.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "platform/ui/screen.h"
#include "platform/ui/widget_registry.h"
#include "support/window_lookup.h"

namespace zrn {
namespace {

// Presents one control to the window lookup by its handle. It keeps no pointer: each call asks the
// registry again, so after the control is gone the getters give 0, empty or default answers and
// the setters do nothing. Form-only calls find the type by dynamic_cast, which yields null for a
// null or unrelated control.
class ControlAdapter : public OwnControl {
 public:
  explicit ControlAdapter(uint64_t handle) : m_handle(handle) {}
  TControl* control() const { return control_of_handle(m_handle); }
  uint64_t handle() const override { return control() ? m_handle : 0; }
  bool is_form() const override { return control() && control()->is_form(); }
  std::string class_name() const override {
    TControl* c = control();
    return c && c->is_form() ? "TZRNDialog" : "TWinControl";
  }
  bool has_win_class() const override { return is_form() || dynamic_cast<IZRNWinClass*>(control()); }
  std::string ZRNWINCLASSNAME() const override {
    if (auto* own = dynamic_cast<IZRNWinClass*>(control())) return own->ZRNWINCLASSNAME();
    auto* d = dynamic_cast<TZRNDialog*>(control());
    return d ? d->ZRNWINCLASSNAME() : std::string();
  }
  std::string text() const override { return control() ? control()->Caption() : std::string(); }
  void set_text(const std::string& t) override { if (TControl* c = control()) c->SetCaption(t); }
  std::vector<OwnControl*> windowed_children() const override;
  int32_t left() const override { return control() ? control()->Left() : 0; }
  int32_t top() const override { return control() ? control()->Top() : 0; }
  int32_t width() const override { return control() ? control()->Width() : 0; }
  int32_t height() const override { return control() ? control()->Height() : 0; }
  // Gives the widget's top left corner in screen coordinates; 0, 0 when there is no control or no
  // widget.
  void screen_origin(int32_t& x, int32_t& y) const override {
    x = y = 0;
    if (TControl* c = control(); c && c->widget()) {
      const QPoint p = c->widget()->mapToGlobal(QPoint(0, 0));
      x = p.x();
      y = p.y();
    }
  }
  void set_bounds(int32_t l, int32_t t, int32_t w, int32_t h) override {
    if (TControl* c = control()) c->SetBounds(l, t, w, h);
  }
  FormBorder border() const override {
    auto* f = dynamic_cast<TForm*>(control());
    if (!f) return FormBorder::kNone;
    switch (f->BorderStyle()) {
      case TBorderStyle::bsSizeable: return FormBorder::kSizeable;
      case TBorderStyle::bsSizeToolWin: return FormBorder::kSizeToolWin;
      case TBorderStyle::bsSingle: return FormBorder::kSingle;
      case TBorderStyle::bsDialog: return FormBorder::kDialog;
      case TBorderStyle::bsToolWindow: return FormBorder::kToolWindow;
      default: return FormBorder::kNone;
    }
  }
  // 1 is normal, 2 minimized and 3 maximized; a control that is not a form answers 1.
  // set_window_state takes the same numbers and treats any other as normal.
  int32_t window_state() const override {
    auto* f = dynamic_cast<TForm*>(control());
    if (!f) return 1;
    const TWindowState s = f->WindowState();
    return s == TWindowState::wsMinimized ? 2 : s == TWindowState::wsMaximized ? 3 : 1;
  }
  void set_window_state(int32_t state) override {
    if (auto* f = dynamic_cast<TForm*>(control()))
      f->SetWindowState(state == 2 ? TWindowState::wsMinimized : state == 3 ? TWindowState::wsMaximized : TWindowState::wsNormal);
  }
  void set_visible(bool v) override {
    TControl* c = control();
    if (auto* f = dynamic_cast<TForm*>(c)) v ? f->Show() : f->Hide();
    else if (c) c->SetVisible(v);
  }
  // Acts on the top-level window, so an element brings its whole dialog forward; nothing happens
  // where windows_can_be_raised says no.
  void bring_to_front() override {
    if (TControl* c = control(); c && c->widget() && windows_can_be_raised()) { c->widget()->window()->raise(); c->widget()->window()->activateWindow(); }
  }
  void set_stay_on_top() override {
    if (auto* f = dynamic_cast<TForm*>(control())) f->SetFormStyle(TFormStyle::fsStayOnTop);
  }
  void close() override {
    if (auto* f = dynamic_cast<TForm*>(control())) f->Close();
  }
  bool can_focus() const override {
    auto* w = dynamic_cast<TWinControl*>(control());
    return w && w->CanFocus();
  }
  void set_focus() override {
    if (auto* w = dynamic_cast<TWinControl*>(control())) w->SetFocus();
  }

 private:
  uint64_t m_handle;
};

// One adapter per handle, kept while the handle's widget lives. Adapters of handles that died are
// dropped once the map has doubled since the last sweep: a sweep on every call made one lookup
// across a dialog's elements quadratic in their number.
OwnControl* adapter_for(TControl* c) {
  // Allocated once and never freed, so the map is not destroyed at exit. It owns the adapters: a
  // returned pointer is good until a sweep finds its handle dead, so callers should not keep it.
  static auto* adapters = new std::map<uint64_t, std::unique_ptr<ControlAdapter>>();
  static size_t sweep_at = 64;
  if (adapters->size() >= sweep_at) {
    for (auto it = adapters->begin(); it != adapters->end();)
      it = control_of_handle(it->first) ? std::next(it) : adapters->erase(it);
    // With 100 survivors the next sweep waits for 200 entries; with 20 it waits for 64.
    sweep_at = std::max<size_t>(64, 2 * adapters->size());
  }
  const uint64_t h = c->Handle();
  auto& slot = (*adapters)[h];
  if (!slot) slot = std::make_unique<ControlAdapter>(h);
  return slot.get();
}

// Defined after adapter_for, which it calls and which needs the complete class. Only direct
// children are listed. The loop runs over a copy of the child list, so a change to that list on
// the way cannot invalidate it.
std::vector<OwnControl*> ControlAdapter::windowed_children() const {
  std::vector<OwnControl*> out;
  auto* w = dynamic_cast<TWinControl*>(control());
  if (!w) return out;
  for (TControl* c : std::vector<TControl*>(w->children()))
    if (c->is_windowed()) out.push_back(adapter_for(c));
  return out;
}

// Slots of DIALOG without a dialog are skipped, so a position in the result is not a dialog
// number.
std::vector<OwnControl*> listed_forms() {
  std::vector<OwnControl*> out;
  for (size_t i = 0; i < DIALOG.size(); ++i)
    if (TZRNDialog* d = dialog_at(static_cast<int32_t>(i))) out.push_back(adapter_for(d));
  return out;
}

// Qt reports only this application's active window, so 0 can also mean that another program is in
// front.
uint64_t foreground_window() {
  QWidget* w = QApplication::activeWindow();
  return w && control_of_handle(handle_of(w)) ? handle_of(w) : 0;
}

// Climbs from the widget under the screen point to the nearest windowed control; a point on a
// control without a window of its own thus gives its container. The result is 0 when no such
// control is found.
uint64_t window_at_point(int32_t x, int32_t y) {
  TControl* c = control_of_widget(QApplication::widgetAt(QPoint(x, y)));
  while (c && !c->is_windowed()) c = c->Parent();
  return c ? c->Handle() : 0;
}

}  // namespace

// The lookup gets functions, not lists, so it sees the dialogs as they are at each call.
void install_window_system() {
  WindowSystem ws;
  ws.forms = &listed_forms;
  ws.foreground = &foreground_window;
  ws.at_point = &window_at_point;
  set_window_system(ws);
}

}  // namespace zrn
