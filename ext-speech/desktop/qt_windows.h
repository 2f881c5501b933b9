// The host application's windows, for the pill and its snapshots: the extension runs inside the
// runtime's process and reaches its widgets through the shared Qt.
#pragma once

#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zrn::voice {

// Runs `work` on the application's main thread and waits for it (at once when called there).
// False without a widget application (a host without windows): `work` then does not run.
bool on_gui_thread(const std::function<void()>& work);

// The application's top-level widgets, oldest window first; widgets never shown (no window yet)
// come last. Popups, tooltips and the desktop are left out. Main thread only.
std::vector<QWidget*> windows_in_order();

// "left|top|right|bottom", right and bottom just outside the rectangle.
std::string rect_text(const QRect& r);

}  // namespace zrn::voice
