// Threads and the wake-up event, with the handle conventions the extension's logic expects:
// a started thread gives kThreadHandle, the wake-up event kEventHandle, failure 0.
#pragma once

#include <cstdint>

namespace zrn::voice {

inline constexpr intptr_t kThreadHandle = -2;
inline constexpr intptr_t kEventHandle = -3;

using ThreadRoutine = void (*)(void* argument);

// Masks every floating-point exception of the calling thread (the engine relies on it).
void MASKFPEXCEPTIONS();

// Starts routine(argument) on a detached thread that masks floating-point exceptions first.
// kThreadHandle and a process-wide id, or 0 and id 0 when no thread could be started.
intptr_t THREADCREATE(ThreadRoutine routine, void* argument, uint32_t& id);

// The wake-up event, created on first use and kept for the life of the process.
intptr_t EVENTCREATE();
void EVENTSIGNAL();
// For kEventHandle (once created) waits until signalled or ms pass; otherwise sleeps ms.
uint32_t EVENTWAIT(intptr_t handle, uint32_t ms);

// Milliseconds of a monotonic clock.
int64_t TICKS();

}  // namespace zrn::voice
