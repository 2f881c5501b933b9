// The set-up of the EXTTEXT element.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_exttext(TZRNDialog& dialog);
void setup_exttext(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
