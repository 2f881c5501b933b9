/*
 * Builds a tab strip from a bar-separated caption list, a hint and options. Each option is tried
 * as a style name first, then as MULTI, then as a cursor; one that matches none sets error 16. The
 * last step picks one event route: mouse clicks in design mode, tab changes otherwise.
 */
#include "dialogs/tab_setup.h"

#include "controls/tab_strip.h"
#include "dialogs/bar_list.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/params/scanner.h"

namespace zrn {

TControl* create_tab(TZRNDialog& dialog) { return new TZRNTab(&dialog); }

void setup_tab(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& tab = static_cast<TZRNTab&>(element);
  tab.SETTABS(split_bar_list(args.next_item()));
  hint_step(d, tab, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, tab, *style);
      // -1 marks a colour the style does not give; a style with neither leaves the strip's colours
      // alone.
      if (style->background != -1 || style->text_colour != -1)
        tab.SETSTYLECOLORS(style->background, style->text_colour);
    } else if (word == "MULTI") {
      tab.MultiLine = true;
    } else if (cursor_option(tab, word)) {
    } else {
      ERRNO = 16;
    }
  });
  // A chosen tab is a click named after the tab's caption (see ControlClickEvent).
  if (d.design_mode) tab.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  else tab.OnChange = [&d](TComponent* s) { d.ControlClickEvent(s); };
}

}  // namespace zrn
