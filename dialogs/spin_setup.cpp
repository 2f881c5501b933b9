/*
 * Fills a spin edit from its items: range, start value, hint, then options. setup_spin sets the
 * value before the range so that apply_spin_range can adjust it to the new limits. A SAVE option
 * comes later still, so a stored whole number replaces the adjusted value.
 */
#include "dialogs/spin_setup.h"

#include "controls/spin_edit.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"

namespace zrn {
namespace {

// The range item: min, max and increment separated by "|"; each part applies only when it is a
// whole number, and a max not above the minimum is skipped with its value adjustment.
void apply_spin_range(TZRNSpinEdit& s, const std::string& range) {
  const RangeParts parts = range_parts(range);
  int32_t v = 0;
  if (text_to_int(parts.min, v)) {
    // The value is raised before the limit, so it is not below the minimum when that is set.
    if (s.Value() < v) s.SetValue(v);
    s.SetMinValue(v);
  }
  // The test uses the minimum just set. A value above a positive maximum goes to 0, not to the
  // maximum: 150 with "0|100" becomes 0, while 5 with "-10|-2" becomes -2.
  if (text_to_int(parts.max, v) && v > s.MinValue()) {
    if (s.Value() > v) {
      if (v > 0) {
        s.SetPassUnclamped(true);
        s.SetValue(0);
      } else {
        s.SetValue(v);
      }
    }
    s.SetMaxValue(v);
  }
  if (text_to_int(parts.step, v)) s.SetIncrement(v);
}

}  // namespace

TControl* create_spin(TZRNDialog& dialog) {
  auto* s = new TZRNSpinEdit(&dialog);
  if (dialog.dark) s->SetColor(0x2B2B2B);
  return s;
}

void setup_spin(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& s = static_cast<TZRNSpinEdit&>(element);
  const std::string range = args.next_trimmed("");
  s.SetValue(args.next_number(0));
  if (!range.empty()) apply_spin_range(s, range);
  hint_step(d, s, args);
  // Positions count from 1: CLICK starts at 1 and NOEDIT at 6. Styles are tried first, so a style
  // of the same name wins over the word.
  constexpr std::string_view kSpinWords = "CLICKNOEDIT";
  for_each_option(args, [&](const std::string& opt, const std::string& word) {
    const int at = keyword_pos(kSpinWords, word);
    if (const TStyle* style = d.GETSTYLE(opt)) {
      apply_style_font(d, s, *style);
      apply_style_colours(s, *style);
    } else if (cursor_option(s, word)) {
    } else if (word.compare(0, 4, "SAVE") == 0) {
      s.SaveKey = save_key_of(s, opt);
      int32_t v = 0;
      if (text_to_int(settings_read("", s.SaveKey, ""), v)) s.SetValue(v);
    } else if (at == 1) {
      s.OnChange = [&d](TComponent* sender) { d.ControlClickEvent(sender); };
    } else if (at == 6) {
      s.SetEditorEnabled(false);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) s.OnClick = [&d](TComponent* sender) { d.ControlClickEvent(sender); };
}

}  // namespace zrn
