/*
 * Builds the edit field of a dialog: one function creates the control, the other fills it from the
 * items left in the argument block. The order is fixed: initial text, hint, then option words
 * until the block is used up. Options act at once as they are read, so a later one can override an
 * earlier one. Input events are handed to the dialog's handlers; in design mode mouse clicks are
 * the ones still connected here.
 */
#include "dialogs/edit_setup.h"

#include "controls/edit.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_edit(TZRNDialog& dialog) {
  auto* e = new TZRNEdit(&dialog);
  if (dialog.dark) e->SetColor(0x2B2B2B);
  return e;
}

void setup_edit(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& e = static_cast<TZRNEdit&>(element);
  const std::string text = args.next_item();
  e.SetText(text);
  hint_step(d, e, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    // Style names are tried before the option words, so a style named WRAP would hide that option.
    // Colours follow the font because the font step starts again from the dialog's font.
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, e, *style);
      apply_style_colours(e, *style);
    } else if (word == "PASSWORD") {
      e.SetPasswordChar(true);
    } else if (word == "EXIT") {
      if (!d.design_mode) e.OnExit = [&d](TComponent* s) { d.ControlExitEvent(s); };
    } else if (word == "MULTI") {
      e.SETWANTRETURNS(true);
    } else if (word == "WRAP") {
      e.SETWORDWRAP(true);
    } else if (word == "SCROLL") {
      e.SETSCROLLBARS(true);
    } else if (word == "READONLY") {
      e.SetReadOnly(true);
    } else if (word == "TABS") {
      e.SETWANTTABS(true);
    } else if (word == "ENTER") {
      if (!d.design_mode) e.OnEnterKey = [&d](TComponent* s) { d.ControlEnterEvent(s); };
    } else if (word == "CHANGE") {
      if (!d.design_mode) e.OnChange = [&d](TComponent* s) { d.ControlChangeEvent(s); };
    } else if (word.compare(0, 12, "PLACEHOLDER ") == 0) {
      // Cut from the text as written, because the upper-cased word would lose the hint's case.
      e.SetTextHint(trim_text(opt.substr(12, 255)));
    } else if (word == "CLICK") {
      e.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
    } else if (cursor_option(e, word.substr(0, 6))) {
    } else if (word.compare(0, 4, "SAVE") == 0) {
      e.SaveKey = save_key_of(e, opt);
      const std::string saved = lf_line_breaks(settings_read("", e.SaveKey, text));
      e.ScriptText = saved;
      e.ScriptTextPending = true;
      e.SetText(saved);
    } else {
      ERRNO = 16;
    }
  });
  // Clicks must reach the dialog in design mode even when the script gave no CLICK option.
  if (d.design_mode)
    e.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
}

}  // namespace zrn
