// The set-up of the SHAPE element and its value (DIALOG SET "fill;border;shape").
#pragma once

#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_shape(TZRNDialog& dialog);
void setup_shape(TZRNDialog& dialog, TControl& element, ElementArgs& args);
void set_shape(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
