// Values of the gauges and pickers as DIALOG SET, CLEAR and @DLGTEXT give them (rows of the
// value table): SCOPE, LEVEL, PIECHART, CALENDAR and COLORGRID. TIME takes none.
#pragma once

#include <string>

namespace zrn {

class TControl;
class TZRNDialog;

void set_scope(TZRNDialog& dialog, TControl* element, const std::string& value);
void set_level(TZRNDialog& dialog, TControl* element, const std::string& value);
void set_piechart(TZRNDialog& dialog, TControl* element, const std::string& value);
std::string calendar_text(TControl* element);
// A number that is no date of the years 1 to 9999, or no number at all: error 25, date kept.
void set_calendar(TZRNDialog& dialog, TControl* element, const std::string& value);
void clear_calendar(TZRNDialog& dialog, TControl* element, bool selection_only);
std::string colorgrid_text(TControl* element);
void set_colorgrid(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
