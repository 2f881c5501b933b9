// TEXT elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_text(TZRNDialog& dialog);
void setup_text(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
