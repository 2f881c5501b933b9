// The extension's periodic work (cassette animation, level polling) runs on repeating timers of
// the host's main thread, which fire only while the host lets its user interface process
// events; the library has no threads. A pool of 64 slots, numbered 1 to 64 (0 is "no timer" to
// every caller), over a timer driver that the toolkit side installs. Without a driver, or when
// the driver cannot make a timer (no event loop in the process), a start answers 0 and the
// caller runs without the periodic work.
#pragma once

#include <cstdint>

namespace zrn::fx {

inline constexpr int32_t kFxTimerSlots = 64;

// Answers true to keep running, false to stop.
using FxTimerCallback = bool (*)(void* data);

class FxTimerDriver {
 public:
  virtual ~FxTimerDriver() = default;
  // A repeating timer for the slot that calls FxTimerFire (slot, token) every interval; the
  // token names this one timer (never 0). 0 when no timer can be made.
  virtual uint64_t start(int32_t slot, int32_t interval_ms) = 0;
  virtual void stop(int32_t slot, uint64_t token) = 0;
};

// The driver in use (none by default); the caller keeps it alive while it is installed.
void FxSetTimerDriver(FxTimerDriver* driver);
FxTimerDriver* FxCurrentTimerDriver();

// The first free slot with a repeating timer; 0 without a callback, with every slot in use, or
// when the timer cannot be made.
int32_t FxTimerStart(int32_t interval_ms, FxTimerCallback callback, void* data);
// False for a slot outside 1..64 or not running.
bool FxTimerStop(int32_t slot);
// The driver's callout: runs the slot's callback unless the slot is not running or the firing
// timer is no longer the slot's; a callback that throws counts as false.
void FxTimerFire(int32_t slot, uint64_t token);
bool FxTimerRunning(int32_t slot);
// Stops every running slot (when the library goes).
void FxTimerStopAll();

}  // namespace zrn::fx
