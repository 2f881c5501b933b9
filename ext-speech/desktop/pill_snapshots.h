// Diagnostic pictures of the process's windows: once a second every visible window is saved as
// <folder>/f<i>.png (i: the window's place among the application's windows), each written to a
// temporary file first and renamed over the last one.
#pragma once

#include <string>

namespace zrn::voice {

// Starts the snapshots into `folder` on the main thread's timer; later calls do nothing.
void STARTPILLSHOTS(const std::string& folder);

// One round of snapshots now (the timer's work). Returns the number of files written.
int SAVEWINDOWSHOTS(const std::string& folder);

}  // namespace zrn::voice
