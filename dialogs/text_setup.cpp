/*
 * Fills a text label from its caption, hint and options, using the size the label already has to
 * choose wrapping and auto size. Options run in the order written, so a later one can undo an
 * earlier one. Mouse clicks are attached only with CLICK or in design mode.
 */
#include "dialogs/text_setup.h"

#include "controls/text_label.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

TControl* create_text(TZRNDialog& dialog) {
  auto* t = new TZRNText(&dialog);
  t->SetAutoSize(false);
  return t;
}

void setup_text(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& t = static_cast<TZRNText&>(element);
  t.SetWordWrap(t.Height() >= 30);
  t.SetCaption(args.next_item());
  hint_step(d, t, args);
  t.SetTransparent(true);
  // Decided before the options because FITTEXT and FITPATH act only when auto size is off; a width
  // of 0 turns it on.
  t.SetAutoSize(t.Width() == 0);
  bool click = false;
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, t, *style);
      apply_style_colours(t, *style);
      // A background needs an opaque label. TRANSPARENT after the style turns it back; before the
      // style it is overridden.
      if (style->background != -1) t.SetTransparent(false);
      t.SetAlignment(style_alignment(*style, t.Alignment()));
    } else if (cursor_option(t, word)) {
    } else if (word == "TRANSPARENT") {
      t.SetTransparent(true);
    } else if (word == "FITTEXT") {
      if (!t.AutoSize()) t.SETELLIPSISTYPE(TEllipsisType::etEnd);
    } else if (word == "FITPATH") {
      if (!t.AutoSize()) t.SETELLIPSISTYPE(TEllipsisType::etPath);
    } else if (word == "CLICK") {
      click = true;
    }
    // Any other word is ignored.
  });
  if (click || d.design_mode)
    t.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
}

}  // namespace zrn
