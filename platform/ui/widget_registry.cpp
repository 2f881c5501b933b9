#include "platform/ui/widget_registry.h"

#include <QWidget>

#include <unordered_map>

namespace zrn {
namespace {

std::unordered_map<uint64_t, TControl*>& registry() {
  static auto* map = new std::unordered_map<uint64_t, TControl*>();  // outlives every widget
  return *map;
}

}  // namespace

void register_widget(QWidget* widget, TControl* control) {
  if (!widget) return;
  const uint64_t handle = handle_of(widget);
  const bool known = registry().count(handle) != 0;
  registry()[handle] = control;
  // A widget that Qt deletes behind our back (with a parent, or an extension's own view) must not
  // leave its address resolvable: a later lookup would hand out a dangling pointer.
  if (!known) QObject::connect(widget, &QObject::destroyed, [handle] { registry().erase(handle); });
}

void unregister_widget(QWidget* widget) {
  if (widget) registry().erase(handle_of(widget));
}

QWidget* widget_of_handle(uint64_t handle) {
  if (handle == 0) return nullptr;
  return registry().count(handle) ? reinterpret_cast<QWidget*>(static_cast<uintptr_t>(handle)) : nullptr;
}

TControl* control_of_handle(uint64_t handle) {
  auto it = registry().find(handle);
  return it == registry().end() ? nullptr : it->second;
}

TControl* control_of_widget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = registry().find(handle_of(w));
    if (it != registry().end() && it->second) return it->second;
  }
  return nullptr;
}

}  // namespace zrn
