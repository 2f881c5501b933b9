// PROGRESS elements: the position, hint and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_progress(TZRNDialog& dialog);
void setup_progress(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
