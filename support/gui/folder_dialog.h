// The folder chooser.
#pragma once

#include <string>

namespace zrn {

// Shows a modal folder chooser with the caption, starting at folder (a script path). Confirming
// replaces folder with the chosen one and gives true; otherwise false with folder unchanged.
// "caption: folder" is written to standard error first. With ZRNRUN_NONINTERACTIVE=1, or
// without an application object, nothing is shown and the chooser counts as cancelled.
bool SELECTFOLDERDLG(const std::string& caption, std::string& folder);

}  // namespace zrn
