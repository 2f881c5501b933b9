// The set-up of the GRADIENT element and its value (DIALOG SET "start;end;direction;fit").
#pragma once

#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_gradient(TZRNDialog& dialog);
void setup_gradient(TZRNDialog& dialog, TControl& element, ElementArgs& args);
void set_gradient(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
