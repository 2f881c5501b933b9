// The set-up of the TASKICON element and its value (DIALOG SET: an icon, else the tip).
#pragma once

#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_taskicon(TZRNDialog& dialog);
void setup_taskicon(TZRNDialog& dialog, TControl& element, ElementArgs& args);
void set_taskicon(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
