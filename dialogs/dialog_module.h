// The dialog code's entry: installs the DIALOG command and everything it needs.
#pragma once

namespace zrn {

struct HandlerGroup;
const HandlerGroup& dialogs_group();
// After the built-in groups are registered and the application object exists.
void install_dialog_module();

}  // namespace zrn
