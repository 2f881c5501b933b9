// The set-up of the BITBTN element.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_bitbtn(TZRNDialog& dialog);
void setup_bitbtn(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
