// COMBO elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_combo(TZRNDialog& dialog);
void setup_combo(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
