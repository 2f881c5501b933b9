// Values of the picture elements as DIALOG SET and CLEAR give them (rows of the value table).
#pragma once

#include <string>

namespace zrn {

class TControl;
class TZRNDialog;

// Loads the picture named by the value; OK tells whether it loaded.
void set_bitmap(TZRNDialog& dialog, TControl* element, const std::string& value);
// Empties the picture, keeping its transparency settings; DEPTH answers "Unknown" again.
void clear_bitmap(TZRNDialog& dialog, TControl* element, bool selection_only);

// A value with "." names a glyph to load (OK tells whether it loaded); any other is the caption.
void set_bitbtn(TZRNDialog& dialog, TControl* element, const std::string& value);
std::string bitbtn_caption(TControl* element);

}  // namespace zrn
