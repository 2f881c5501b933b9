// Whole-file reads and safe saves of the settings stores live with every other reader and
// save of the runtime.
#pragma once

#include "support/safe_file.h"
