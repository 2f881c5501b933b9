// BITLIST and BITCOMBO elements: the dialog's image list is made first; then the hint (and the
// combo's value item), the options, and the image list handed to the element.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_bitlist(TZRNDialog& dialog);
void setup_bitlist(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_bitcombo(TZRNDialog& dialog);
void setup_bitcombo(TZRNDialog& dialog, TControl& element, ElementArgs& args);

// The item height of a HEIGHT option word: characters 7 to 21, trimmed, as a whole number; 18
// when that is none, does not fit 32 bits, or is not above 0.
int32_t item_height_option(const std::string& word);

}  // namespace zrn
