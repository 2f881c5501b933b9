/*
 * Creates the EXTTEXT element and reads its items: the caption, the hint step, then the options.
 * Styles are looked up before cursor names and CLICK, so a style of the same name wins. A link
 * click comes back through ExtTextClickEvent, which raises the event and stores the link.
 */
#include "dialogs/exttext_setup.h"

#include "controls/ext_text.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_exttext(TZRNDialog& dialog) { return new TZRNExtText(&dialog); }

void setup_exttext(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNExtText&>(element);
  t.SetCaption(args.next_item());
  hint_step(d, t, args);
  t.Transparent = true;
  // Only an element given no width sizes itself to its text.
  t.SetAutoSize(t.Width() == 0);
  bool click = false;
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, t, *style);
      apply_style_colours(t, *style);
      if (style->background != -1) t.Transparent = false;
      t.Alignment = style_alignment(*style, t.Alignment);
    } else if (cursor_option(t, word)) {
    } else if (word == "CLICK") {
      click = true;
    }
    // Any other word is ignored.
  });
  // The link handler is attached after all options are read; with CLICK given, design mode does
  // not add its mouse handler.
  if (click)
    t.OnAnchorClick = [&d](TComponent* s, const std::string& link) { d.ExtTextClickEvent(s, link); };
  else if (d.design_mode)
    t.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  t.Invalidate();
}

// A link click: the element's click event, then the link is kept for @CLICK(U).
void TZRNDialog::ExtTextClickEvent(TComponent* sender, const std::string& link) {
  SETEVENT(sender->Name() + "CLICK", true);
  CLICKURL = link;
}

}  // namespace zrn
