/*
 * Builds the frame and line elements and reads their arguments in command order. Each read takes
 * the next item, so the caption must come off before the hint, and the hint before the style item.
 */
#include "dialogs/group_setup.h"

#include "controls/group_frame.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {
namespace {

// A frame reads one style item, no option loop: a named style, else a cursor name.
void style_item(TZRNDialog& d, TControl& frame, ElementArgs& args) {
  const std::string item = args.next_item();
  if (item.empty()) return;
  // Styles are looked up first, so a style named like a cursor hides that cursor. An item that is
  // neither gives error 16.
  if (const TStyle* style = d.GETSTYLE(item)) {
    apply_style_font(d, frame, *style);
    apply_style_colours(frame, *style);
  } else if (!cursor_option(frame, upper_ascii(item))) {
    ERRNO = 16;
  }
}

void design_wiring(TZRNDialog& d, TControl& frame) {
  // The handler keeps a reference to the dialog, so the frame must not outlive it.
  if (d.design_mode)
    frame.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
}

}  // namespace

TControl* create_group(TZRNDialog& dialog) { return new TZRNGroup(&dialog); }
TControl* create_line(TZRNDialog& dialog) { return new TZRNLine(&dialog); }

void setup_group(TZRNDialog& d, TControl& element, ElementArgs& args) {
  element.SetCaption(args.next_item());
  hint_step(d, element, args);
  style_item(d, element, args);
  design_wiring(d, element);
}

void setup_line(TZRNDialog& d, TControl& element, ElementArgs& args) {
  style_item(d, element, args);
  design_wiring(d, element);
}

}  // namespace zrn
