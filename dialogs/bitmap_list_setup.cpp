/*
 * Each element is built in two steps: create makes the control and its dark colour, setup reads
 * the items and options in order and connects events to the dialog. List and combo share the
 * height parsing. In design mode the mouse-down handler takes the place of the script's click
 * events.
 */
#include "dialogs/bitmap_list_setup.h"

#include "controls/bit_list.h"
#include "dialogs/dialog_images.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {

int32_t item_height_option(const std::string& word) {
  int32_t v = 0;
  // "HEIGHT 24" leaves " 24", which trims to 24. The length test gives a bare HEIGHT an empty
  // text, and so the default 18.
  if (!text_to_int(trim_text(word.size() > 6 ? word.substr(6, 15) : std::string()), v) || v <= 0) return 18;
  return v;
}

namespace {

// Only the start is compared, so a word with its number attached, such as HEIGHT24, counts too.
bool is_height_word(const std::string& upper_word) { return upper_word.compare(0, 6, "HEIGHT") == 0; }

}  // namespace

TControl* create_bitlist(TZRNDialog& dialog) {
  SETUPIMAGELIST(dialog);
  auto* l = new TZRNBitList(&dialog);
  // Set at creation, so that a style named in the options is applied after it.
  if (dialog.dark) l->SetColor(0x2B2B2B);
  return l;
}

void setup_bitlist(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& l = static_cast<TZRNBitList&>(element);
  hint_step(d, l, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    // Style names are tried before the option words, so a style called SORTED would be taken as
    // the style.
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, l, *style);
      apply_style_colours(l, *style);
    } else if (word == "SORTED") {
      l.SetSorted(true);
    } else if (word == "MULTI") {
      l.SetMultiSelect(true);
    } else if (cursor_option(l, word)) {
    } else if (word == "CLICK") {
      // The word is still accepted in design mode, just not connected, so it does not end in error
      // 16.
      if (!d.design_mode) {
        l.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
        l.OnSelectionChange = [&d](TComponent* s, bool user) { d.ListSelChange(s, user); };
      }
    } else if (word == "DBLCLICK") {
      if (!d.design_mode) l.OnDblClick = [&d](TComponent* s) { d.ControlDblClickEvent(s); };
    } else if (is_height_word(word)) {
      l.SetItemHeight(item_height_option(opt));
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode)
    l.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  l.SETIMAGELIST(dialog_image_list(d));
}

TControl* create_bitcombo(TZRNDialog& dialog) {
  SETUPIMAGELIST(dialog);
  auto* c = new TZRNBitCombo(&dialog);
  if (dialog.dark) c->SetColor(0x2B2B2B);
  return c;
}

void setup_bitcombo(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& c = static_cast<TZRNBitCombo&>(element);
  // The value comes before the hint in the items, so it has to be taken here although it is used
  // only at the end.
  const std::string value = args.next_item();
  hint_step(d, c, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, c, *style);
      apply_style_colours(c, *style);
    } else if (cursor_option(c, word)) {
    } else if (word == "SORTED") {
      c.SetSorted(true);
    } else if (word == "CLICK") {
      if (!d.design_mode) c.OnSelect = [&d](TComponent* s) { d.ControlClickEvent(s); };
    } else if (word == "EXIT") {
      if (!d.design_mode) c.OnExit = [&d](TComponent* s) { d.ControlExitEvent(s); };
    } else if (is_height_word(word)) {
      c.SetItemHeight(item_height_option(opt));
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode)
    c.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  c.SETIMAGELIST(dialog_image_list(d));
  // The text is set by element name once sorting, height and images are in place.
  d.SETCONTROLTEXT(c.Name(), value);
}

}  // namespace zrn
