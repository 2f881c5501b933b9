// The set-up of the BITMAP element.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_bitmap(TZRNDialog& dialog);
void setup_bitmap(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
