#include "dialogs/bitbtn_setup.h"

#include "controls/bit_button.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/load_picture.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_bitbtn(TZRNDialog& dialog) { return new TZRNBitBtn(&dialog); }

void setup_bitbtn(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& b = static_cast<TZRNBitBtn&>(element);
  const std::string picture = args.next_item();
  // A glyph that cannot be loaded ends the set-up; the placed element stays.
  if (!picture.empty() && !LOADPICTURE(&b, picture)) {
    if (ERRNO == 0) ERRNO = 21;
    return;
  }
  const std::string caption = args.next_item();
  if (!caption.empty()) b.SETCAPTION(caption);
  hint_step(d, b, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, b, *style);
    } else if (cursor_option(b, word)) {
    } else if (word == "DEFAULT") {
      b.SETDEFAULT(true);
    } else if (word == "MOUSEOVER") {
      mouse_over_option(d, b);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) {
    b.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
    return;
  }
  b.OnClick = [&d](TComponent* s) { d.ButtonClickEvent(s); };
  // Only F1 released on this very button is its help key; a BITBTN named CANCEL gets no keys.
  if (same_text_ignoring_case(b.Name(), "HELP")) {
    d.help_key = true;
    d.KeyPreview = true;
    b.OnKeyUp = [&d](TComponent*, uint16_t& key, TShiftState) { d.FormKeyUp(key); };
  }
}

}  // namespace zrn
