// RICHEDIT elements: the text, hint and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_rich_edit(TZRNDialog& dialog);
void setup_rich_edit(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
