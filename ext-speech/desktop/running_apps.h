// The running applications a dictation script asks about: the one in front, the first whose
// name matches, and bringing one to the front. Processes are named by their id.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// The front application's id, 0 when there is none or when it is this process.
int32_t FRONTOTHERPID();

// The first application with a window whose name contains `name` (trimmed by the caller),
// letter case ignored: its WM_CLASS instance or class, or its window title. 0 for an empty name
// or no match. A process without a window is never found.
int32_t FINDAPP(const std::string& name);

// `reference`: the leading characters that are not digits are skipped ("%1234" as FRONT and
// WINDOW give it). False when no window of that process exists or it cannot be activated.
bool ACTIVATEAPP(const std::string& reference);

// "%" + id, or an empty text for 0: how process ids reach a script.
std::string PROCESSREF(int32_t pid);

}  // namespace zrn::voice
