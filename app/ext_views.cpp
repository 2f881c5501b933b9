#include "app/ext_views.h"

#include <QWidget>

#include "platform/ui/control.h"
#include "platform/ui/widget_registry.h"

extern "C" {

__attribute__((visibility("default"))) void* zrn_host_view(uint64_t handle) {
  QWidget* w = zrn::widget_of_handle(handle);
  if (!w) return nullptr;
  if (auto* c = dynamic_cast<zrn::TWinControl*>(zrn::control_of_handle(handle)))
    return c->container_widget();
  return w;
}

__attribute__((visibility("default"))) uint64_t zrn_host_register_view(void* widget) {
  auto* w = static_cast<QWidget*>(widget);
  if (!w) return 0;
  zrn::register_widget(w, nullptr);
  QObject::connect(w, &QObject::destroyed, [w] { zrn::unregister_widget(w); });
  return zrn::handle_of(w);
}

}
