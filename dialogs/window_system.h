// Hands the window lookup the runtime's dialogs and their windowed elements.
#pragma once

namespace zrn {

void install_window_system();

}  // namespace zrn
