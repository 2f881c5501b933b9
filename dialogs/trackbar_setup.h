// TRACKBAR elements: their items and options.
#pragma once

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_trackbar(TZRNDialog& dialog);
void setup_trackbar(TZRNDialog& dialog, TControl& element, ElementArgs& args);

}  // namespace zrn
