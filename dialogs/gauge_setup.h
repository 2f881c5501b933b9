// Creation and set-up of the SCOPE, LEVEL and PIECHART elements.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_scope(TZRNDialog& dialog);
void setup_scope(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_level(TZRNDialog& dialog);
void setup_level(TZRNDialog& dialog, TControl& element, ElementArgs& args);
TControl* create_piechart(TZRNDialog& dialog);
void setup_piechart(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
