// The DIALOG command.
#pragma once

#include "engine/interp/level.h"

namespace zrn {

void dialog_command(Level& lv);

}  // namespace zrn
