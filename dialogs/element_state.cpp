// Element state and positions: the focus, visibility and enabling verbs, positions in script
// units both ways, handles, the settling of the window's own size and position, tooltips and
// popup menus.
#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <thread>

#include "controls/design_handle.h"
#include "controls/task_icon.h"
#include "dialogs/zrn_dialog.h"
#include "dialogs/ext_element.h"
#include "dialogs/menu_marks.h"
#include "platform/ui/menu.h"
#include "engine/api.h"
#include "platform/ui/screen.h"
#include "support/names.h"
#include "support/registry/registry.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// Neighbouring verbs share letters: the S at 5 ends FOCUS and starts SHOW, the E at 12 ends HIDE
// and starts ENABLE. The positions below count from 1 and must move with any change to this text.
constexpr std::string_view kStateVerbs = "FOCUSHOWHIDENABLEDISABLEATTACHDETACH";
enum StatePos : int { kFocus = 1, kShow = 5, kHide = 9, kEnable = 12, kDisable = 18, kAttach = 25, kDetach = 31 };

// The sum of the positions of the containers between an element and its dialog.
void container_offset(const TControl* c, int32_t& top, int32_t& left) {
  top = left = 0;
  // The walk stops at the form, whose own position is on the screen and must not be counted.
  // Frames at top 30 and, inside it, top 20 give 50; an element directly on the dialog gives 0.
  for (const TWinControl* p = c->Parent(); p && !p->is_form(); p = p->Parent()) {
    top += p->Top();
    left += p->Left();
  }
}

}  // namespace

// Carries out one state verb. The checks run from special to general: design verbs, menu entries,
// extension elements, then ordinary controls. An unknown verb on an ordinary control changes
// nothing and sets no error.
void TZRNDialog::SETCONTROL(std::string_view name, const std::string& verb) {
  const int pos = keyword_pos(kStateVerbs, verb);
  if (pos == kDetach || pos == kAttach) {
    // No design frame exists on a dialog without the DESIGN style.
    if (!design_mode) { ERRNO = 42; return; }
    // DETACH is finished before the name is checked, so it works without a valid one.
    if (pos == kDetach) {
      if (design_handle) design_handle->DETACH();
      return;
    }
  }
  if (!is_identifier(name)) { ERRNO = 23; return; }
  // Menu entries are looked up as components because they are not controls. Enabling and disabling
  // are the verbs that affect them; the others return without an error.
  if (auto* entry = dynamic_cast<TMenuItem*>(FindComponent(name))) {
    if (pos == kEnable || pos == kDisable) entry->SetEnabled(pos == kEnable);
    return;
  }
  TControl* c = element(name);
  if (!c) { ERRNO = 23; return; }
  if (auto* ext = dynamic_cast<TZRNExtElement*>(c)) {
    if (pos == kAttach) return;
    // The extension carries out the verb itself, so no local state is changed here; a failed call
    // ends in an exception instead of ERRNO.
    if (!ext->send_with_status({"DIALOG", verb, c->Name()})) throw EExternalException();
    return;
  }
  switch (pos) {
    case kAttach:
      // The frame must not be attached to itself.
      if (design_handle && c != design_handle) {
        design_handle->ATTACH(c);
        design_handle->SetFocus();
      }
      break;
    case kFocus:
      focus_name.clear();
      if (auto* w = dynamic_cast<TWinControl*>(c)) w->SetFocus();
      break;
    case kShow:
      c->SetVisible(true);
      // The children are raised one by one from a copy of the list, so a change of order in the
      // original cannot disturb the loop.
      if (auto* w = dynamic_cast<TWinControl*>(c))
        for (TControl* child : std::vector<TControl*>(w->children())) child->BringToFront();
      break;
    case kHide: c->SetVisible(false); break;
    case kEnable: c->SetEnabled(true); break;
    case kDisable: c->SetEnabled(false); break;
    default: break;
  }
}

// Reads or sets a position in script units; an empty name means the dialog itself. An unknown
// element leaves the numbers untouched, with handle 0 and no ERRNO. For the dialog, width and
// height are those of the client area.
void TZRNDialog::CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width,
                            int32_t& height, uint64_t& handle, bool get) {
  handle = 0;
  TControl* c = nullptr;
  if (!name.empty()) {
    if (!is_identifier(name)) { ERRNO = 23; return; }
    c = element(name);
    if (!c) return;
  }
  if (get) {
    if (!c) {
      top = Top(); left = Left(); width = ClientWidth(); height = ClientHeight();
      handle = Handle();
    } else {
      int32_t ot = 0, ol = 0;
      container_offset(c, ot, ol);
      if (auto* ext = dynamic_cast<TZRNExtElement*>(c)) {
        if (!ext->position(top, left, width, height, handle)) throw EExternalException();
      } else {
        top = c->Top(); left = c->Left(); width = c->Width(); height = c->Height();
        handle = c->is_windowed() ? c->Handle() : 0;
      }
      // Positions are held relative to the container, so the offset is added to give dialog
      // coordinates. This happens in pixels, before unscaling.
      top += ot;
      left += ol;
    }
    top = UNSCALE(top); left = UNSCALE(left); width = UNSCALE(width); height = UNSCALE(height);
    return;
  }
  if (!c) {
    // A negative coordinate means keep the current one, and -1 carries that on to the settling
    // step. For sizes, 0 and below mean keep.
    const int32_t t = top >= 0 ? SCALE(top) : -1, l = left >= 0 ? SCALE(left) : -1;
    if (t >= 0 || l >= 0) SetBounds(l >= 0 ? l : Left(), t >= 0 ? t : Top(), Width(), Height());
    if (width > 0) SetClientWidth(SCALE(width));
    if (height > 0) SetClientHeight(SCALE(height));
    if (t >= 0 || l >= 0) SETTLEPOS(t, l);
    if (width > 0 || height > 0) SETTLECLIENTSIZE(width > 0 ? SCALE(width) : 0, height > 0 ? SCALE(height) : 0);
    return;
  }
  // Scaled first, then made relative to the container in pixels, so reading back gives the
  // script's own numbers.
  int32_t ot = 0, ol = 0;
  container_offset(c, ot, ol);
  int32_t nt = c->Top(), nl = c->Left(), nw = c->Width(), nh = c->Height();
  // With a frame at top 100, a scaled top of 130 becomes 30 inside it. A scaled top of 80 would
  // give -20, so the old position is kept.
  if (top >= 0 && SCALE(top) - ot >= 0) nt = SCALE(top) - ot;
  if (left >= 0 && SCALE(left) - ol >= 0) nl = SCALE(left) - ol;
  if (width > 0) nw = SCALE(width);
  if (height > 0) nh = SCALE(height);
  c->SetBounds(nl, nt, nw, nh);
  if (auto* ext = dynamic_cast<TZRNExtElement*>(c)) {
    // The extension is told the pixel values read back from the placeholder, so this has to follow
    // SetBounds.
    const auto n = [](int32_t v) { return STRVAL(v); };
    if (!ext->send_with_status({"DIALOG", "SETPOS", c->Name(), n(c->Top()), n(c->Left()), n(c->Width()), n(c->Height())}))
      throw EExternalException();
  }
}

uint64_t TZRNDialog::CONTROLHANDLE(std::string_view name) {
  if (name.empty()) return Handle();
  if (!is_identifier(name)) return 0;
  TControl* c = element(name);
  if (!c) return 0;
  if (c->is_windowed()) return c->Handle();
  int32_t t = 0, l = 0, w = 0, h = 0;
  uint64_t handle = 0;
  // An element without a window of its own may still have a handle supplied by an extension; for
  // other such elements the result is 0.
  CONTROLPOS(name, t, l, w, h, handle, true);
  return handle;
}

namespace {

// Lets the platform apply a size or position late: two attempts of up to 20 pumps 10 ms apart.
template <typename Reached, typename Apply>
void settle(TZRNDialog* d, Reached reached, Apply apply) {
  // Pumping messages can destroy the window, and this pointer then turns null by itself.
  QPointer<QWidget> alive(d->widget());
  if (!alive || !alive->isVisible() || d->WindowState() != TWindowState::wsNormal) return;
  // A window system may apply a size or position late, so the first checks are not trusted; a
  // platform without one (offscreen) has applied it before the first check.
  const int first_trusted_check = windows_can_be_raised() ? 4 : 0;
  // Each round waits about 200 ms at most and applies the value again if it was not reached, so
  // the whole takes roughly 400 ms. The result of the last apply is not checked.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int i = 0; i < 20; ++i) {
      process_messages();
      // The order matters: once the widget is gone, d is not read any more.
      if (!alive || d->index() < 0) return;  // closed, or torn down, while settling
      if (i >= first_trusted_check && reached()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (reached()) return;
    apply();
  }
}

}  // namespace

void TZRNDialog::SETTLECLIENTSIZE(int32_t width, int32_t height) {
  // A size of 0 or less was not asked for and counts as reached.
  settle(this,
         [&] { return (width <= 0 || ClientWidth() == width) && (height <= 0 || ClientHeight() == height); },
         [&] {
           if (width > 0) SetClientWidth(width);
           if (height > 0) SetClientHeight(height);
         });
}

void TZRNDialog::SETTLEPOS(int32_t top, int32_t left) {
  // Here 0 is a real coordinate, so a negative value marks the one to leave alone.
  settle(this, [&] { return (top < 0 || Top() == top) && (left < 0 || Left() == left); },
         [&] { SetBounds(left >= 0 ? left : Left(), top >= 0 ? top : Top(), Width(), Height()); });
}

void TZRNDialog::SETTOOLTIP(TControl* c, const std::string& text) {
  if (!c) return;
  if (!text.empty()) {
    c->SetHint(text);
    c->ShowHint = true;
  } else {
    c->ShowHint = false;
    // The tooltip already set on the widget has to be emptied too, as Qt would go on showing it.
    if (QWidget* w = c->widget()) w->setToolTip(QString());
  }
}

bool TZRNDialog::SETCONTROLHINT(std::string_view name, const std::string& text) {
  if (!is_identifier(name)) return false;
  // A valid name without an element still answers true; false is kept for names that are not
  // identifiers.
  if (TControl* c = element(name)) SETTOOLTIP(c, text);
  return true;
}

bool TZRNDialog::SHOWTIP(std::string_view name, const std::string& title, const std::string& text,
                         int32_t icon) {
  // Only a task icon shows balloon tips, and it cannot here; every other name answers true.
  if (!is_identifier(name)) return false;
  if (auto* t = dynamic_cast<TZRNTaskIcon*>(element(name)))
    return t->SHOWBALLOONTIP(title, text, static_cast<TBalloonHintIcon>(std::clamp(icon, 0, 3)));
  return true;
}

// Builds a menu from entries separated by "|", each with up to six fields separated by ";":
// caption, shortcut, one that is not read, default, disabled, checked. The last three count as set
// when they hold any text. The choice arrives later as a dialog event, since showing the menu does
// not wait for it.
void TZRNDialog::POPUP(const std::string& items, int32_t x, int32_t y) {
  QPoint at = x < 0 ? QCursor::pos() : QPoint(x, y);
  // The previous menu lives until the next call, because it has to outlast this function while on
  // screen.
  delete popup_menu;
  popup_menu = new QMenu();
  QMenu* top_menu = popup_menu;
  std::vector<QMenu*> levels{top_menu};
  size_t start = 0;
  while (start <= items.size()) {
    size_t bar = items.find('|', start);
    if (bar == std::string::npos) bar = items.size();
    const std::string entry = items.substr(start, bar - start);
    start = bar + 1;
    if (entry.empty()) { if (bar == items.size()) break; continue; }
    std::vector<std::string> f;
    size_t s = 0;
    while (f.size() < 6) {
      size_t semi = entry.find(';', s);
      // The sixth field takes the rest of the entry, further semicolons included.
      if (semi == std::string::npos || f.size() == 5) { f.push_back(entry.substr(s)); break; }
      f.push_back(entry.substr(s, semi - s));
      s = semi + 1;
    }
    f.resize(6);
    std::string caption = f[0];
    if (caption.empty()) { ERRNO = 14; return; }
    if (caption == "<") {
      // "<" closes the current submenu; the top level is never removed, so levels.back() stays
      // valid.
      if (levels.size() > 1) levels.pop_back();
      continue;
    }
    std::string entry_name;
    if (size_t colon = caption.find(':'); colon != std::string::npos) {
      entry_name = trim_text(caption.substr(0, colon));
      caption = caption.substr(colon + 1);
      // A bad or used name costs the entry its name, not its place: it is still added and reports
      // under its caption.
      if (!is_identifier(entry_name) || FindComponent(entry_name)) { ERRNO = 21; entry_name.clear(); }
    }
    const bool submenu = !caption.empty() && caption.back() == '>';
    if (submenu) caption = trim_text(caption.substr(0, caption.size() - 1));
    const std::string plain = menu_mark_key(caption);
    const QString qcaption = QString::fromStdString(caption);
    if (submenu) {
      levels.push_back(levels.back()->addMenu(qcaption));
      continue;
    }
    QAction* action = levels.back()->addAction(qcaption);
    if (!f[1].empty()) {
      action->setShortcut(key_sequence_of(SHORTCUTFROMTEXT(f[1])));
      action->setToolTip(QString::fromStdString(f[1]));
    }
    if (!f[3].empty()) levels.back()->setDefaultAction(action);
    action->setEnabled(!(menu_mark_disabled(plain) || !f[4].empty()));
    if (menu_mark_checked(plain) || !f[5].empty()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // An unnamed entry "&Open" raises the event "OpenMENU"; a named one raises its name alone.
    std::string event = entry_name.empty() ? caption + "MENU" : entry_name;
    if (size_t amp = event.find('&'); amp != std::string::npos) event.erase(amp, 1);
    QObject::connect(action, &QAction::triggered, [this, event] { SETEVENT(event, true); });
  }
  if (QWidget* w = widget(); w && windows_can_be_raised()) { w->raise(); w->activateWindow(); }
  popup_menu->popup(at);
}

}  // namespace zrn
