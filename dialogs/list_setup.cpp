/*
 * Creates a list box and applies its hint and options. Each option is tried as a named style
 * first, then as a list word or cursor name, and gives error 16 when nothing takes it.
 */
#include "dialogs/list_setup.h"

#include "controls/list_box.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_list(TZRNDialog& dialog) {
  auto* l = new TZRNList(&dialog);
  // Set at creation, before any option is read, so a style's colours can still replace it.
  if (dialog.dark) l->SetColor(0x2B2B2B);
  return l;
}

void setup_list(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& l = static_cast<TZRNList&>(element);
  hint_step(d, l, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, l, *style);
      apply_style_colours(l, *style);
    } else if (word == "SORTED") {
      l.SetSorted(true);
    } else if (word == "MULTI") {
      l.SetMultiSelect(true);
    } else if (word.compare(0, 6, "CLASS ") == 0 && !trim_text(opt.substr(6)).empty()) {
      // Cut from opt, not from the word compared in capitals, so the name keeps its letter case. A
      // blank name does not enter this branch.
      l.set_win_class_name(trim_text(opt.substr(6)));
    } else if (cursor_option(l, word)) {
    } else if (word == "CLICK") {
      // In design mode the word is still accepted without an error, but no click handler is
      // attached.
      if (!d.design_mode) {
        l.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
        l.OnSelectionChange = [&d](TComponent* s, bool user) { d.ListSelChange(s, user); };
      }
    } else if (word == "DBLCLICK") {
      if (!d.design_mode) l.OnDblClick = [&d](TComponent* s) { d.ControlDblClickEvent(s); };
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode)
    l.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
}

}  // namespace zrn
