// CHECK elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_check(TZRNDialog& dialog);
void setup_check(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
