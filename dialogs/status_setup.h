// STATUS elements: no geometry; the name, the simple text or panel list, and a style item.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_status(TZRNDialog& dialog);
void setup_status(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
