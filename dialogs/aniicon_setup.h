// The set-up of the ANIICON element and its value (DIALOG SET loads an animation).
#pragma once

#include <string>

namespace zrn {

class ElementArgs;
class TControl;
class TZRNDialog;

TControl* create_aniicon(TZRNDialog& dialog);
void setup_aniicon(TZRNDialog& dialog, TControl& element, ElementArgs& args);
void set_aniicon(TZRNDialog& dialog, TControl* element, const std::string& value);

}  // namespace zrn
