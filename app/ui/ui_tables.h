// The whole user-interface table: the toolkit entries, extension views and the fixed appearance
// of a late application object.
#pragma once

#include "support/gui/ui_module.h"

namespace zrn {

UiModule full_ui_table();

}  // namespace zrn
