// Threads and the wake-up event over the C++ library.
#include "ext-speech/os/os_threads.h"

#include <cfenv>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace zrn::voice {
namespace {

// Starts detached threads and keeps one process-wide wake-up event that stays set until a wait
// consumes it. EVENTCREATE publishes the single WakeEvent through g_event, EVENTSIGNAL sets its
// flag and wakes the waiters, and EVENTWAIT clears the flag again. Creation has to come first, as
// a signal without an event is dropped.
struct WakeEvent {
  std::mutex mutex;
  std::condition_variable signalled;
  bool set = false;
};

std::atomic<WakeEvent*> g_event{nullptr};
std::atomic<uint32_t> g_thread_ids{0};

}  // namespace

void MASKFPEXCEPTIONS() {
  // The default environment masks all exceptions (invalid, division by zero, overflow,
  // underflow, inexact; denormal operands are masked in MXCSR too).
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
}

intptr_t THREADCREATE(ThreadRoutine routine, void* argument, uint32_t& id) {
  id = 0;
  try {
    std::thread t([routine, argument] {
      // The floating-point environment belongs to each thread, so it has to be set from inside the
      // new one.
      MASKFPEXCEPTIONS();
      routine(argument);
    });
    t.detach();
  } catch (const std::system_error&) {
    return 0;
  }
  // fetch_add returns the old value, so ids start at 1 and 0 stays free for failure. The routine
  // may already be running when the id is stored.
  id = g_thread_ids.fetch_add(1) + 1;
  return kThreadHandle;
}

intptr_t EVENTCREATE() {
  if (g_event.load() == nullptr) {
    auto* fresh = new WakeEvent;
    WakeEvent* expected = nullptr;
    // When two threads race, one exchange succeeds; the loser deletes its own object and the
    // winner's stays in use.
    if (!g_event.compare_exchange_strong(expected, fresh)) delete fresh;
  }
  return kEventHandle;
}

void EVENTSIGNAL() {
  WakeEvent* e = g_event.load();
  if (e == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(e->mutex);
    e->set = true;
  }
  e->signalled.notify_all();
}

uint32_t EVENTWAIT(intptr_t handle, uint32_t ms) {
  WakeEvent* e = g_event.load();
  if (handle != kEventHandle || e == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return 0;
  }
  std::unique_lock<std::mutex> lock(e->mutex);
  // The predicate returns at once for a signal given before the wait began, and sends spurious
  // wake-ups back to waiting.
  e->signalled.wait_for(lock, std::chrono::milliseconds(ms), [e] { return e->set; });
  // One signal releases one wait: the first waiter to get the mutex clears the flag, and the
  // others find it false and keep waiting.
  e->set = false;
  return 0;
}

int64_t TICKS() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace zrn::voice
