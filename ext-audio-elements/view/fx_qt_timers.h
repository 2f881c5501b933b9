// The timer pool's driver over QTimer on the main thread: a timer fires only while the host's
// event loop runs (the runtime pumps it between script lines and while it waits). In a process
// without a Qt application, or off its thread, no timer is made and nothing of Qt is touched
// beyond asking whether the application exists.
#pragma once

namespace zrn::fx {

// Installs the driver (once; a second call keeps it).
void FxInstallQtTimers();

}  // namespace zrn::fx
