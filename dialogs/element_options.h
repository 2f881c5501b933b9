// Steps the element set-ups share: the hint, the named-style font part, the cursor-name test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/control.h"
#include <string_view>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;
struct TStyle;

void hint_step(TZRNDialog& dialog, TControl& element, ElementArgs& args);
// The option loop: every item left, empty ones skipped, as written and upper-cased.
void for_each_option(ElementArgs& args,
                     const std::function<void(const std::string& opt, const std::string& word)>& apply);
// The font part of a named style: the dialog's font, then the style's name, size and flags.
void apply_style_font(TZRNDialog& dialog, TControl& element, const TStyle& style);
// True (and the cursor set) when the upper-cased word occurs anywhere in the cursor table.
bool cursor_option(TControl& element, const std::string& upper_word);
// A style's alignment (0 left, 1 right, 2 centre); `current` for any other value.
TAlignment style_alignment(const TStyle& style, TAlignment current);
// MOUSEOVER: the element's enter and leave reach the dialog's mouse-over handlers.
void mouse_over_option(TZRNDialog& dialog, TControl& element);
// The platform's integer conversion: true and the number for a valid whole number.
bool text_to_int(std::string_view text, int32_t& value);
// A range item "min|max|step": the text before the first "|", between the first two, and the rest.
struct RangeParts {
  std::string min, max, step;
};
RangeParts range_parts(const std::string& range);
// The save key of a SAVE option word: its characters from the fifth on (at most 255), trimmed;
// the element's name when that is empty.
std::string save_key_of(const TControl& element, const std::string& word);
// The named-style colour part of the input and list elements: Color when the background is
// valid, Font.Color always (also -1).
void apply_style_colours(TControl& element, const TStyle& style);

}  // namespace zrn
