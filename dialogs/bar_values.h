// Values of the drawn bars as DIALOG SET and CLEAR give them (rows of the value table).
#pragma once

#include <string>

namespace zrn {

class TControl;
class TZRNDialog;

void set_status(TZRNDialog& dialog, TControl* element, const std::string& value);
void clear_status(TZRNDialog& dialog, TControl* element, bool selection_only);
void set_progress(TZRNDialog& dialog, TControl* element, const std::string& value);
void clear_progress(TZRNDialog& dialog, TControl* element, bool selection_only);
void set_tab(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
