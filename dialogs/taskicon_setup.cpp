/*
 * Sets up a task icon from name, icon, tooltip and options, and changes it later from a single
 * value. A bad name throws and ends the set-up; a bad icon only sets an error code and the set-up
 * goes on. The icon is made active after these are in place.
 */
#include "dialogs/taskicon_setup.h"

#include "controls/task_icon.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/element_types.h"
#include "dialogs/load_picture.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"

namespace zrn {

TControl* create_taskicon(TZRNDialog& dialog) { return new TZRNTaskIcon(&dialog); }

void setup_taskicon(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNTaskIcon&>(element);
  // No geometry items: the name is read here, and the dialog is the parent.
  const std::string name = args.next_item();
  if (!is_identifier(name)) throw ElementRefused{23};
  if (!t.SetName(name)) throw ElementRefused{21};
  t.SetParent(&d);
  const std::string icon = args.next_item();
  if (!icon.empty()) {
    try {
      // An error code already set is kept; 20 is filled in only when there is none. An exception
      // sets 20 regardless.
      if (!LOADPICTURE(&t, icon) && ERRNO == 0) ERRNO = 20;
    } catch (...) {
      ERRNO = 20;
    }
  }
  t.SETTOOLTIP(args.next_item());
  for_each_option(args, [&](const std::string&, const std::string& word) {
    if (word == "INFOCLICK") {
      t.OnBalloonClick = [&d](TComponent* s) { d.SETEVENT(s->Name() + "INFOCLICK", true); };
    } else if (word == "MOUSEOVER") {
      mouse_over_option(d, t);
    } else {
      ERRNO = 16;
    }
  });
  t.SETACTIVE(true);
  if (!d.design_mode)
    t.OnMouseDown = [&d](TComponent* s, TMouseButton btn, TShiftState, int x, int y) {
      d.MouseClickEvent(s, btn, x, y);
    };
}

void set_taskicon(TZRNDialog&, TControl* element, const std::string& value) {
  auto& t = *static_cast<TZRNTaskIcon*>(element);
  bool loaded = false;
  try {
    loaded = !value.empty() && LOADPICTURE(&t, value);
  } catch (...) {
  }
  // Whatever did not load as an icon becomes the tooltip, an empty value included; a loaded icon
  // leaves the tooltip alone.
  if (!loaded) t.SETTOOLTIP(value);
}

}  // namespace zrn
