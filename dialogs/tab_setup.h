// TAB elements: the tab captions, hint and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_tab(TZRNDialog& dialog);
void setup_tab(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
