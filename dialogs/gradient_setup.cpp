/*
 * Creates the GRADIENT element, reads its items and applies later values from DIALOG SET. Both
 * ways share direction_word and fit_word, which expect upper-case text. The set-up reports unknown
 * words as error 16, while set_gradient passes over them silently.
 */
#include "dialogs/gradient_setup.h"

#include "controls/gradient.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// The direction words sit on nine-character slots, in the order of TGradientDirection; a
// shorter word selects the first slot it begins, a fragment from inside a slot none.
bool direction_word(const std::string& upper_word, TGradientDirection& direction) {
  static constexpr std::string_view kSlots =
      "TOPTOBOTTBOTTOMTOTLEFTTORIGRIGHTTOLEEDGESTOCECENTERTOEHCENTERTOEDGESTOHCVCENTERTOEDGESTOVC"
      "TOPLEFT__BOTTOMLEFTOPRIGHT_BOTTOMRIGELLIPTICIELLIPTICO";
  // "RIGHTTOLEFT" is cut to "RIGHTTOLE", found at offset 27, and 27 / 9 gives direction 3. The
  // underscores pad short names to nine characters; without them every later slot would shift.
  const std::string key = trim_text(upper_word).substr(0, 9);
  if (key.empty()) return false;
  const size_t at = kSlots.find(key);
  if (at == std::string_view::npos || at % 9 != 0) return false;
  direction = static_cast<TGradientDirection>(at / 9);
  return true;
}

// A non-empty beginning of FITTODIALOG.
bool fit_word(const std::string& upper_word) {
  static constexpr std::string_view kFit = "FITTODIALOG";
  // "FIT" matches. A word longer than FITTODIALOG fails, because substr stops at the end of the
  // constant.
  return !upper_word.empty() && kFit.substr(0, upper_word.size()) == upper_word;
}

void on_click(TZRNDialog& d, TZRNGradient& g) {
  g.OnClick = [&d](TComponent* c) { d.ControlClickEvent(c); };
}

}  // namespace

TControl* create_gradient(TZRNDialog& dialog) { return new TZRNGradient(&dialog); }

void setup_gradient(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& g = static_cast<TZRNGradient&>(element);
  const int32_t from = STCOLOR(args.next_item());
  // -1 means no colour was given, so the current one stays.
  if (from != -1) g.ColorFrom = from;
  const int32_t to = STCOLOR(args.next_item());
  if (to != -1) g.ColorTo = to;
  g.ColorCount = kGradientBands;
  hint_step(d, g, args);
  for_each_option(args, [&](const std::string&, const std::string& word) {
    TGradientDirection direction;
    if (direction_word(word, direction)) {
      g.Direction = direction;
    } else if (fit_word(word)) {
      g.fit_to_parent();
    } else if (cursor_option(g, word)) {
    } else if (word == "CLICK") {
      on_click(d, g);
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) on_click(d, g);
  g.Invalidate();
}

void set_gradient(TZRNDialog&, TControl* element, const std::string& value) {
  auto& g = *static_cast<TZRNGradient*>(element);
  // Items are taken in fixed order, separated by ';': from colour, to colour, direction, fit. An
  // unrecognised direction keeps the current one.
  std::string rest = value;
  const int32_t from = STCOLOR(trim_text(RTUTILS::NEXTITEM(rest, ';')));
  if (from != -1) g.ColorFrom = from;
  const int32_t to = STCOLOR(trim_text(RTUTILS::NEXTITEM(rest, ';')));
  if (to != -1) g.ColorTo = to;
  TGradientDirection direction;
  if (direction_word(upper_ascii(trim_text(RTUTILS::NEXTITEM(rest, ';'))), direction))
    g.Direction = direction;
  if (fit_word(upper_ascii(trim_text(RTUTILS::NEXTITEM(rest, ';'))))) g.fit_to_parent();
  g.Invalidate();
}

}  // namespace zrn
