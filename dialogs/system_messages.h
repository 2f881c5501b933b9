// The session's end-of-session query and clock changes, delivered by the platform.
#pragma once

namespace zrn {

// Runs the shutdown label (nested, in a fresh frame) and answers whether the session may end.
bool run_shutdown_query();
// Countdowns and chronometers keep their elapsed time and remaining interval.
void rebase_timers_after_clock_change();
void install_system_messages();

}  // namespace zrn
