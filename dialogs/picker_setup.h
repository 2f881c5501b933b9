// Creation and set-up of the CALENDAR, TIME and COLORGRID elements.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_calendar(TZRNDialog& dialog);
void setup_calendar(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_time(TZRNDialog& dialog);
void setup_time(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_colorgrid(TZRNDialog& dialog);
void setup_colorgrid(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
