// BUTTON elements: the drawn push button, its caption, hint and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_button(TZRNDialog& dialog);
void setup_button(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
