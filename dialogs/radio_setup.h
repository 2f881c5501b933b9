// RADIO elements: the caption, the item list, the selection, the hint and the options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_radio(TZRNDialog& dialog);
void setup_radio(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
