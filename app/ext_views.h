// What zrnrun exports to extensions that place views of their own in dialogs: a handle the
// runtime gave them is resolved through the live-widget registry (never cast), and a view of
// theirs is registered so that its handle resolves too. C calling convention.
#pragma once

#include <cstdint>

extern "C" {
// The widget to place children in for a handle (a dialog's client area for a dialog), or null.
void* zrn_host_view(uint64_t handle);
// Registers an extension's own widget; its handle (0 for null). It leaves the registry when the
// widget is destroyed.
uint64_t zrn_host_register_view(void* widget);
}
