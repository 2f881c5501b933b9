// The one place where the built-in handler groups are listed; called once by the start-up
// before the first run (and by tests that run scripts in-process).
#pragma once

namespace zrn {

void register_builtin_handlers();

}  // namespace zrn
