// GROUP and LINE elements: the caption (GROUP only), the hint and the one style item.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_group(TZRNDialog& dialog);
void setup_group(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_line(TZRNDialog& dialog);
void setup_line(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
