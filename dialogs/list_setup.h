// LIST elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_list(TZRNDialog& dialog);
void setup_list(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
