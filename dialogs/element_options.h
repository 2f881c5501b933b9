// Steps the element set-ups share: the hint, the named-style font part, the cursor-name test.
#pragma once

#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;
struct TStyle;

void hint_step(TZRNDialog& dialog, TControl& element, ElementArgs& args);
// The font part of a named style: the dialog's font, then the style's name, size and flags.
void apply_style_font(TZRNDialog& dialog, TControl& element, const TStyle& style);
// True (and the cursor set) when the upper-cased word occurs anywhere in the cursor table.
bool cursor_option(TControl& element, const std::string& upper_word);

}  // namespace zrn
