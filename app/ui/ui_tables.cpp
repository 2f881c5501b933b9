#include "app/ui/ui_tables.h"

#include <QWidget>

#include "platform/ui/control.h"
#include "platform/ui/widget_registry.h"
#include "support/gui/qt/qt_ui.h"

namespace zrn {
namespace {

// A handle the runtime gave an extension is resolved through the live-widget registry (never
// cast); for a dialog it is the dialog's client area.
void* host_view(uint64_t handle) {
  QWidget* w = widget_of_handle(handle);
  if (!w) return nullptr;
  if (auto* c = dynamic_cast<TWinControl*>(control_of_handle(handle))) return c->container_widget();
  return w;
}

uint64_t host_register_view(void* widget) {
  auto* w = static_cast<QWidget*>(widget);
  if (!w) return 0;
  register_widget(w, nullptr);
  QObject::connect(w, &QObject::destroyed, [w] { unregister_widget(w); });
  return handle_of(w);
}

}  // namespace

UiModule full_ui_table() {
  UiModule t = qt_ui_table();
  t.host_view = &host_view;
  t.host_register_view = &host_register_view;
  return t;
}

}  // namespace zrn
