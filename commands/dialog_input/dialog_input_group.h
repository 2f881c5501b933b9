// The two handler groups of the dialog and input @functions.
#pragma once

#include "engine/interp/handler_table.h"

namespace zrn {

const HandlerGroup& input_functions_group();    // boxes, folder chooser, keyboard, mouse, event
const HandlerGroup& chooser_functions_group();  // the choosers and @DLGPOS of the current dialog

}  // namespace zrn
