// Values of RADIO elements as @DLGTEXT, DIALOG SET and CLEAR give them (rows of the value table).
#pragma once

#include <string>

namespace zrn {

class TControl;
class TZRNDialog;

// The selected button's text; empty when none is selected.
std::string radio_text(TControl* element);
// Selects the button whose text equals the value (letter case ignored); none when there is none.
void set_radio(TZRNDialog& dialog, TControl* element, const std::string& value);
void clear_radio(TZRNDialog& dialog, TControl* element, bool selection_only);

}  // namespace zrn
