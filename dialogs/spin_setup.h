// SPIN elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_spin(TZRNDialog& dialog);
void setup_spin(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
