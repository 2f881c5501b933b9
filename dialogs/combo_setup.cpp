/*
 * Creates combo elements and applies their items and options. The first item becomes the starting
 * value and hint_step runs next; then the options change the combo one after another. The value
 * reaches the control last, since a SAVE option may replace it.
 */
#include "dialogs/combo_setup.h"

#include "controls/combo.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_combo(TZRNDialog& dialog) {
  auto* c = new TZRNCombo(&dialog);
  if (dialog.dark) {
    // This equals kDarkFieldColour, the value swap_colour looks for when a dialog turns light
    // again; a combo in another colour would stay as it is.
    c->SetColor(0x2B2B2B);
    c->USESTYLECOLORS(true);
  }
  return c;
}

void setup_combo(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& c = static_cast<TZRNCombo&>(element);
  std::string value = args.next_item();
  hint_step(d, c, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, c, *style);
      apply_style_colours(c, *style);
      if (style->background != -1) c.USESTYLECOLORS(true);
    } else if (cursor_option(c, word)) {
    } else if (word == "SORTED") {
      c.SetSorted(true);
    } else if (word == "LIST") {
      c.SetStyle(TComboBoxStyle::csDropDownList);
      // Options act in order, so a later style with a background turns the style colours on again.
      c.USESTYLECOLORS(false);
    } else if (word == "CLICK") {
      if (!d.design_mode) c.OnSelect = [&d](TComponent* s) { d.ControlClickEvent(s); };
    } else if (word == "EXIT") {
      if (!d.design_mode) c.OnExit = [&d](TComponent* s) { d.ControlExitEvent(s); };
    } else if (word.compare(0, 4, "SAVE") == 0) {
      c.SaveKey = save_key_of(c, opt);
      value = settings_read("", c.SaveKey, value);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode)
    c.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  // The value item has the form of a DIALOG SET value.
  d.SETCONTROLTEXT(c.Name(), value);
}

}  // namespace zrn
