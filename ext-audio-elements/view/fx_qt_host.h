// The view host that places elements in the runtime's dialogs. The runtime exports two look-ups
// (a handle it gave out to the widget to place children in, and the registration of a view of
// ours so that its handle resolves for the runtime's window functions); without them, in a
// process that only renders scenes, no host is installed and nothing of the toolkit is touched.
// This header names no toolkit type, so the entry points can include it.
#pragma once

#include <cstdint>

namespace zrn::fx {

using FxResolveView = void* (*)(uint64_t handle);
using FxRegisterView = uint64_t (*)(void* widget);

// Installs the host over the two look-ups; both must be given.
void FxInstallQtViewHost(FxResolveView resolve, FxRegisterView register_view);
// Looks both up in the process; false (and no host) when it offers none.
bool FxInstallQtViewHostFromProcess();
// Takes the host away (its hooks first).
void FxRemoveQtViewHost();

}  // namespace zrn::fx
