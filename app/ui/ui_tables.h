// The whole user-interface table: the toolkit entries and the extension views.
#pragma once

#include "support/gui/ui_module.h"

namespace zrn {

UiModule full_ui_table();

}  // namespace zrn
