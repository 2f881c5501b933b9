/*
 * Creates a radio group and fills it in a fixed order: caption, items, selection, hint, options.
 * The items must be in place before the height is worked out and before a selection text can be
 * looked up.
 */
#include "dialogs/radio_setup.h"

#include "controls/radio_group.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "engine/params/scanner.h"

namespace zrn {
namespace {

// The automatic height: a caption row and one row per item.
constexpr int32_t kRowHeight = 18;

}  // namespace

TControl* create_radio(TZRNDialog& dialog) { return new TZRNRadio(&dialog); }

void setup_radio(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& r = static_cast<TZRNRadio&>(element);
  r.SetCaption(args.next_item());
  r.SETITEMS(split_bar_list(args.next_item()));
  // Only a height of 0 is replaced: three items give 18 + 18 * 3 = 72.
  if (r.Height() == 0) r.SetHeight(kRowHeight + kRowHeight * static_cast<int32_t>(r.Items().size()));
  const std::string selection = args.next_item();
  r.SETITEMINDEX(r.IndexOfItem(selection));
  hint_step(d, r, args);
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, r, *style);
      apply_style_colours(r, *style);
    } else if (cursor_option(r, word)) {
    } else if (word == "CLICK") {
      r.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
    } else if (word.compare(0, 7, "COLUMNS") == 0) {
      // At most two characters after the word are read, so "COLUMNS3" gives 3 and "COLUMNS12"
      // gives 12. Without a number the group gets 1 column.
      r.SETCOLUMNS(TEXTTOINTDEF(trim_text(opt.size() > 7 ? opt.substr(7, 2) : std::string()), 1));
    } else if (word.compare(0, 4, "SAVE") == 0) {
      const std::string key = trim_text(opt.substr(4, 255));
      // "SAVE" alone stores under the element's own name.
      r.SaveKey = key.empty() ? r.Name() : key;
      // The selection from the command serves as the default here, and a saved item found in the
      // list overrides it.
      const std::string saved = settings_read("", r.SaveKey, selection);
      // A saved value that is no longer among the items leaves the selection as it is.
      if (const int32_t i = r.IndexOfItem(saved); !saved.empty() && i >= 0) r.SETITEMINDEX(i);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) {
    // Design mode needs the click even when the CLICK option was not given.
    r.OnClick = [&d](TComponent* s) { d.ControlClickEvent(s); };
    r.OnMouseDown = [&d](TComponent* s, TMouseButton b, TShiftState, int x, int y) { d.MouseClickEvent(s, b, x, y); };
  }
}

}  // namespace zrn
