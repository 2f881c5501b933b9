// The pill: one of the script's own dialogs turned into a small floating window that stays
// above the others on every desktop, has no frame, no taskbar entry and rounded ends, and never
// takes the focus from the application the user dictates into.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// Finds the dialog titled exactly `title` (once; later calls keep that window while it lives)
// and places it at x, y (from the left and the top of the primary screen) with size w by h.
// False when no pill window is known.
bool PILLCOMMAND(const std::string& title, int32_t x, int32_t y, int32_t w, int32_t h);

// The pill's rectangle as "left|top|right|bottom" from the primary screen's top-left corner;
// empty while there is no pill window.
std::string WINRECTFUNC();

}  // namespace zrn::voice
