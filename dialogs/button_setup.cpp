/*
 * The button's caption, hint and options are read in that order, then its click is connected to
 * the dialog. Outside design mode the name matters as well: HELP and CANCEL turn on the dialog's
 * matching key.
 */
#include "dialogs/button_setup.h"

#include "controls/flat_button.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_button(TZRNDialog& dialog) { return new TZRNFlatBtn(&dialog); }

void setup_button(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& b = static_cast<TZRNFlatBtn&>(element);
  const std::string caption = args.next_item();
  // Without a caption the button shows its own name.
  b.SetCaption(caption.empty() ? b.Name() : caption);
  hint_step(d, b, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, b, *style);
      // -1 means the style sets no such colour, and the button keeps its own. Face and text are
      // tested separately, so a style may change just one.
      if (style->background != -1) b.SETFACE(style->background);
      if (style->text_colour != -1) b.SETTEXTCOLOR(style->text_colour);
    } else if (cursor_option(b, word)) {
    } else if (word == "DEFAULT") {
      b.SETDEFAULT(true);
    } else if (word == "MOUSEOVER") {
      mouse_over_option(d, b);
    } else if (word == "GLOW") {
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) {
    b.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
    // Leaving here keeps the help and cancel keys off while the dialog is being designed.
    return;
  }
  b.OnClick = [&d](TComponent* s) { d.ButtonClickEvent(s); };
  const bool help = same_text_ignoring_case(b.Name(), "HELP");
  const bool cancel = same_text_ignoring_case(b.Name(), "CANCEL");
  if (help) d.help_key = true;
  if (cancel) d.cancel_key = true;
  // The name can match only one of the two, so the form's key handler is attached once per button.
  if (help || cancel) d.attach_form_key_up();
}

}  // namespace zrn
