// Window specifications of scripts ("title", "#class", "%handle", "~element", a dialog number,
// "DESKTOP") resolved to the runtime's own windows, and the few things scripts do with them.
// Only the runtime's own controls can be reached; other programs' windows are never found.
// The toolkit layer installs the list of its forms; without it nothing is found. Qt-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

struct WinRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class FormBorder : uint8_t { kNone, kSizeable, kSizeToolWin, kSingle, kDialog, kToolWindow };

// A control of the runtime with a window of its own: a dialog's form or a windowed element.
// Handles are the addresses of live controls that the toolkit layer hands out; a number from
// a script is only ever compared with them, never turned back into a pointer.
class OwnControl {
 public:
  virtual ~OwnControl() = default;
  virtual uint64_t handle() const = 0;  // 0 while its window does not exist
  virtual bool is_form() const = 0;
  virtual std::string class_name() const = 0;
  // The emulated window class of controls that have one (dialogs, lists); has_win_class false
  // for the others.
  virtual bool has_win_class() const { return false; }
  virtual std::string ZRNWINCLASSNAME() const { return {}; }
  virtual std::string text() const = 0;  // a form's title, else the control's text
  virtual void set_text(const std::string& text) = 0;
  virtual std::vector<OwnControl*> windowed_children() const { return {}; }

  // A form: its screen position and size. Other controls: position within the parent.
  virtual int32_t left() const = 0;
  virtual int32_t top() const = 0;
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;
  virtual void screen_origin(int32_t& x, int32_t& y) const { x = left(); y = top(); }
  virtual void set_bounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual FormBorder border() const { return FormBorder::kNone; }

  // 1 normal, 2 minimised, 3 maximised (forms).
  virtual int32_t window_state() const { return 1; }
  virtual void set_window_state(int32_t state) { (void)state; }
  virtual void set_visible(bool visible) = 0;
  virtual void bring_to_front() {}
  virtual void set_stay_on_top() {}
  virtual void close() {}  // the form's own close handling runs
  virtual bool can_focus() const { return false; }
  virtual void set_focus() {}
};

// What the toolkit layer provides; every member may stay empty.
struct WindowSystem {
  std::vector<OwnControl*> (*forms)() = nullptr;  // the forms in screen order
  uint64_t (*foreground)() = nullptr;             // handle of the active window, 0 when none
  uint64_t (*at_point)(int32_t x, int32_t y) = nullptr;  // window at a screen point, 0 when none
  // A window message to an own window; its answer.
  int64_t (*send_message)(uint64_t handle, int32_t message, int64_t wparam, int64_t lparam) =
      nullptr;
};
void set_window_system(const WindowSystem& system);
const WindowSystem& window_system();

// The engine's answers for a dialog number and for an element name of the current dialog.
using DialogHandleHook = uint64_t (*)(int32_t dialog_number);
using ElementHandleHook = uint64_t (*)(std::string_view name);
extern DialogHandleHook WINDLGHANDLE;
extern ElementHandleHook WINELEMHANDLE;

uint64_t FINDWIN(std::string_view spec);
OwnControl* WINOWNCONTROL(uint64_t handle);
std::string WINCLASSOF(const OwnControl& control);
std::string WINTEXTOF(const OwnControl& control);
bool WINRECTOF(const OwnControl& control, WinRect& rect, int32_t& state);
uint64_t WINCTRL(std::string_view spec, int32_t action);
bool POSITIONWIN(std::string_view spec, int32_t top, int32_t left, int32_t width, int32_t height);
uint64_t FINDCHILD(uint64_t parent, std::string_view class_name);  // 0: no child lookup here
bool SENDWIN(std::string_view spec, std::string_view keys);      // false: no keystrokes sent
void FRAMEEXTRAS(const OwnControl& control, int32_t& extra_width, int32_t& extra_height);

}  // namespace zrn
