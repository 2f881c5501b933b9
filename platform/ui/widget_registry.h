// The live-widget registry: every control's widget is listed while it exists, so a handle (the
// widget's address as a number) from a script or an extension is looked up, never cast.
#pragma once

#include <cstdint>

class QWidget;

namespace zrn {

class TControl;

void register_widget(QWidget* widget, TControl* control);  // control may be nullptr (extension views)
void unregister_widget(QWidget* widget);
// The live widget with that handle, or nullptr.
QWidget* widget_of_handle(uint64_t handle);
// The control whose widget has that handle, or nullptr.
TControl* control_of_handle(uint64_t handle);
// The control whose widget is `widget` or an ancestor of it, or nullptr.
TControl* control_of_widget(const QWidget* widget);
inline uint64_t handle_of(const QWidget* widget) { return reinterpret_cast<uintptr_t>(widget); }

}  // namespace zrn
