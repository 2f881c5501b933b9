/*
 * Turns a SHAPE element's items and options into a drawn shape, and later changes it from a script
 * value. setup_shape reads fill, border, hint and options in that order; set_shape takes the same
 * two colours and then a shape word. Both go through shape_word and set_border, and both end in
 * Invalidate so that the change is painted.
 */
#include "dialogs/shape_setup.h"

#include "controls/shape.h"
#include "dialogs/element_args.h"
#include "dialogs/element_options.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/names.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// The shape words sit on six-character slots; a fragment that starts inside a slot is none.
bool shape_word(const std::string& upper_word, TShapeType& shape) {
  // Words count by their first six letters or fewer: CIRCLE is found at 30, giving value 5, and
  // ROUND at 12, giving 2. C alone is first found at 2, inside a slot, and is refused. The slot
  // order must match TShapeType.
  static constexpr std::string_view kSlots = "RECTANSQUAREROUNDRROUNDSELLIPSCIRCLE";
  const std::string key = trim_text(upper_word).substr(0, 6);
  if (key.empty()) return false;
  const size_t at = kSlots.find(key);
  if (at == std::string_view::npos || at % 6 != 0) return false;
  shape = static_cast<TShapeType>(at / 6);
  return true;
}

void set_border(TZRNShape& s, int32_t colour) {
  s.Pen.Color = colour;
  s.border_given = true;
}

}  // namespace

TControl* create_shape(TZRNDialog& dialog) { return new TZRNShape(&dialog); }

void setup_shape(TZRNDialog& d, TControl& element, ElementArgs& args) {
  auto& s = static_cast<TZRNShape&>(element);
  const int32_t fill = STCOLOR(args.next_item());
  if (fill != -1) s.Brush.Color = fill;
  const int32_t border = STCOLOR(args.next_item());
  if (border != -1) set_border(s, border);
  hint_step(d, s, args);
  for_each_option(args, [&](const std::string&, const std::string& word) {
    TShapeType shape;
    if (shape_word(word, shape)) {
      s.Shape = shape;
    } else if (cursor_option(s, word)) {
    } else if (word.compare(0, 3, "INV") == 0) {
      s.invisible = true;
      const size_t blank = word.find(' ');
      if (blank != std::string::npos) s.key_colour = STCOLOR(word.substr(blank + 1));
    } else if (word == "CLICK") {
      s.OnClick = [&d](TComponent* c) { d.ControlClickEvent(c); };
    } else if (word == "GLOW") {
      s.glow = true;
    } else {
      ERRNO = 16;
    }
  });
  if (d.design_mode) s.OnClick = [&d](TComponent* c) { d.ControlClickEvent(c); };
  s.Invalidate();
}

void set_shape(TZRNDialog&, TControl* element, const std::string& value) {
  auto& s = *static_cast<TZRNShape*>(element);
  std::string rest = value;
  // NEXTITEM cuts each colour off rest, leaving the shape word for shape_word; an unknown word
  // keeps the current shape.
  const int32_t fill = STCOLOR(RTUTILS::NEXTITEM(rest, ';'));
  if (fill >= 0) s.Brush.Color = fill;
  const int32_t border = STCOLOR(RTUTILS::NEXTITEM(rest, ';'));
  if (border >= 0) set_border(s, border);
  TShapeType shape;
  if (shape_word(upper_ascii(rest), shape)) s.Shape = shape;
  s.Invalidate();
}

}  // namespace zrn
