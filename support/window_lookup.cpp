/*
 * Turns a script's window specification into one of the runtime's own controls and then reads,
 * shows, moves or closes it. FINDWIN maps the text to a handle, and WINOWNCONTROL maps a handle
 * back to a control by walking the live forms and their windowed children, so a stale number ends
 * as null. WINCTRL and POSITIONWIN chain the two and do nothing when the second step fails. The
 * form list comes from g_system and two lookups from hooks that start out null; until they are
 * installed, lookups yield 0.
 */
#include "support/window_lookup.h"

#include "support/ascii.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

WindowSystem g_system;

std::vector<OwnControl*> forms() {
  return g_system.forms ? g_system.forms() : std::vector<OwnControl*>{};
}

// Depth-first search that tests the control before its children. The zero test matters because
// controls without a window all report handle 0.
OwnControl* find_in(OwnControl* c, uint64_t handle) {
  if (c->handle() != 0 && c->handle() == handle) return c;
  for (OwnControl* child : c->windowed_children()) {
    if (OwnControl* hit = find_in(child, handle)) return hit;
  }
  return nullptr;
}

// A 32-bit integer in the language's grammar.
bool as_int32(std::string_view s, int32_t& out) {
  const int64_t v = VALSTR(s);
  // INVALIDVALUE must be read straight after VALSTR, before another conversion can change it. On
  // failure out keeps its old value.
  if (INVALIDVALUE || s.empty() || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

DialogHandleHook WINDLGHANDLE = nullptr;
ElementHandleHook WINELEMHANDLE = nullptr;

void set_window_system(const WindowSystem& system) { g_system = system; }
const WindowSystem& window_system() { return g_system; }

uint64_t FINDWIN(std::string_view spec) {
  if (spec.empty()) return 0;
  const char first = spec[0];
  if ((first == '#' || first == '%' || first == '~') && spec.size() == 1) return 0;
  if (first == '#') {
    for (OwnControl* f : forms()) {
      if (f->handle() != 0 && ascii_iequal(WINCLASSOF(*f), spec.substr(1))) return f->handle();
    }
    return 0;
  }
  if (first == '%') {
    const int64_t v = VALSTR(spec.substr(1));
    const uint64_t h = INVALIDVALUE ? 0 : static_cast<uint64_t>(v);
    // The number counts only if a live control has it now. A negative one wraps to a large
    // unsigned value and must pass the same test.
    return WINOWNCONTROL(h) ? h : 0;
  }
  if (first == '~') return WINELEMHANDLE ? WINELEMHANDLE(spec.substr(1)) : 0;
  if (ascii_iequal(spec, "DESKTOP")) return 0;
  int32_t n = 0;
  if (WINDLGHANDLE && as_int32(spec, n)) {
    // A dialog number without a window falls through to the titles, so a form titled "12" can
    // still be found.
    if (const uint64_t h = WINDLGHANDLE(n)) return h;
  }
  for (OwnControl* f : forms()) {
    if (f->handle() != 0 && ascii_iequal(f->text(), spec)) return f->handle();
  }
  return 0;
}

OwnControl* WINOWNCONTROL(uint64_t handle) {
  if (handle == 0) return nullptr;
  for (OwnControl* f : forms()) {
    if (OwnControl* hit = find_in(f, handle)) return hit;
  }
  return nullptr;
}

std::string WINCLASSOF(const OwnControl& control) {
  if (control.has_win_class()) {
    const std::string own = control.ZRNWINCLASSNAME();
    const std::string_view name = trim_view(own);
    if (!name.empty()) return std::string(name);
  }
  return control.class_name();
}

std::string WINTEXTOF(const OwnControl& control) { return control.text(); }

// The frame allowance is what WINRECTOF adds to a form's size and POSITIONWIN takes off again;
// both rely on the same numbers. Controls other than forms get zeros, so callers need no test of
// their own.
void FRAMEEXTRAS(const OwnControl& control, int32_t& extra_width, int32_t& extra_height) {
  extra_width = extra_height = 0;
  if (!control.is_form()) return;
  switch (control.border()) {
    case FormBorder::kNone:
      break;
    case FormBorder::kSizeable:
    case FormBorder::kSizeToolWin:
      extra_width = 16;
      extra_height = 39;
      break;
    case FormBorder::kSingle:
    case FormBorder::kDialog:
    case FormBorder::kToolWindow:
      extra_width = 6;
      extra_height = 29;
      break;
  }
}

bool WINRECTOF(const OwnControl& control, WinRect& rect, int32_t& state) {
  state = 1;
  if (control.is_form()) {
    int32_t ew = 0, eh = 0;
    FRAMEEXTRAS(control, ew, eh);
    rect.left = control.left();
    rect.top = control.top();
    // A sizeable form at left 100 with width 400 gives right = 100 + 400 + 16 = 516.
    rect.right = rect.left + control.width() + ew;
    rect.bottom = rect.top + control.height() + eh;
    const int32_t s = control.window_state();
    state = (s == 2 || s == 3) ? s : 1;
  } else {
    control.screen_origin(rect.left, rect.top);
    rect.right = rect.left + control.width();
    rect.bottom = rect.top + control.height();
  }
  return true;
}

uint64_t WINCTRL(std::string_view spec, int32_t action) {
  const uint64_t h = FINDWIN(spec);
  OwnControl* c = WINOWNCONTROL(h);
  if (!c) return 0;
  if (c->is_form()) {
    switch (action) {
      case 0:
        c->set_visible(false);
        break;
      case 2:
        c->set_window_state(2);
        break;
      case 3:
        c->set_visible(true);
        c->set_window_state(3);
        break;
      case -3:
        // Only a minimised form is set back to normal; a maximised one keeps its state when
        // activated.
        if (c->window_state() == 2) c->set_window_state(1);
        c->set_visible(true);
        c->bring_to_front();
        break;
      case -2:
        c->set_stay_on_top();
        break;
      case -1:
        c->close();
        break;
      default:
        c->set_visible(true);
        c->set_window_state(1);
        break;
    }
  } else {
    switch (action) {
      case -3:
        if (c->can_focus()) c->set_focus();
        break;
      // These actions apply to forms only. The handle is still returned, so the result tells that
      // the control was found, not that something changed.
      case -2:
      case -1:
        break;
      case 0:
        c->set_visible(false);
        break;
      default:
        c->set_visible(true);
        break;
    }
  }
  return h;
}

bool POSITIONWIN(std::string_view spec, int32_t top, int32_t left, int32_t width, int32_t height) {
  OwnControl* c = WINOWNCONTROL(FINDWIN(spec));
  if (!c) return false;
  WinRect r;
  int32_t state = 0, ew = 0, eh = 0;
  WINRECTOF(*c, r, state);
  FRAMEEXTRAS(*c, ew, eh);
  // Scripts give the outer width, set_bounds takes it without the frame: 500 for a sizeable form
  // becomes 484. Zero or less keeps the current size, as the rectangle already includes the same
  // allowance.
  const int32_t w = width > 0 ? width - ew : r.right - r.left - ew;
  const int32_t h = height > 0 ? height - eh : r.bottom - r.top - eh;
  // For a child control the rectangle is in screen coordinates while set_bounds expects a position
  // within the parent, hence left() and top() here.
  int32_t x = c->is_form() ? r.left : c->left();
  int32_t y = c->is_form() ? r.top : c->top();
  if (top >= 0) y = top;
  if (left >= 0) x = left;
  c->set_bounds(x, y, w, h);
  return true;
}

uint64_t FINDCHILD(uint64_t, std::string_view) { return 0; }
bool SENDWIN(std::string_view, std::string_view) { return false; }

}  // namespace zrn
