// The runtime's side of the user-interface module: the copy embedded in this program's own file
// is loaded on first need, so a packed application stays one file and a console script never
// loads the toolkit. Until then the DIALOG command and the bitmap command and function stand in
// for the dialog code and load it when a script first uses them.
#pragma once

namespace zrn {

// After the built-in groups are registered.
void install_runtime_ui();

}  // namespace zrn
