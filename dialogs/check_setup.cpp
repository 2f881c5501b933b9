/*
 * The caption and start state come from the items, and a SAVE option may then replace the state
 * with the stored one, so the items must be read before the options.
 */
#include "dialogs/check_setup.h"

#include "controls/check_box.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_check(TZRNDialog& dialog) { return new TZRNCheck(&dialog); }

void setup_check(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& c = static_cast<TZRNCheck&>(element);
  c.SetTabStop(true);
  c.SetCaption(args.next_item());
  // Any text at all checks the box, even "0"; only an empty item leaves it unchecked.
  c.SetChecked(!args.next_item().empty());
  hint_step(d, c, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, c, *style);
      apply_style_colours(c, *style);
    } else if (cursor_option(c, word)) {
    } else if (word == "CLICK") {
      c.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
    } else if (word.compare(0, 4, "SAVE") == 0) {
      c.SaveKey = save_key_of(c, opt);
      // The current state is passed along as "1" or empty text, and any non-empty answer checks
      // the box.
      c.SetChecked(!settings_read("", c.SaveKey, c.Checked() ? "1" : "").empty());
    } else {
      ERRNO = 16;
    }
  });
  // In design mode clicks are reported even without the CLICK option.
  if (d.design_mode) c.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
}

}  // namespace zrn
