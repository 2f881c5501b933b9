/*
 * Runs a fixed pool of timer slots on top of an installed driver. A start reserves a slot together
 * with the token the driver gave it, the driver calls back with both, and a firing whose token no
 * longer matches is ignored, so a late callout cannot reach the slot's next user. A callback ends
 * its timer by returning false.
 */
#include "ext-audio-elements/core/fx_timers.h"

#include <array>
#include <cstddef>

namespace zrn::fx {

namespace {

struct TimerSlot {
  bool active = false;
  uint64_t token = 0;
  FxTimerCallback callback = nullptr;
  void* data = nullptr;
};

std::array<TimerSlot, kFxTimerSlots> g_slots;
FxTimerDriver* g_driver = nullptr;

TimerSlot* slot_of(int32_t slot) {
  if (slot < 1 || slot > kFxTimerSlots) return nullptr;
  return &g_slots[static_cast<size_t>(slot - 1)];
}

}  // namespace

void FxSetTimerDriver(FxTimerDriver* driver) { g_driver = driver; }
FxTimerDriver* FxCurrentTimerDriver() { return g_driver; }

int32_t FxTimerStart(int32_t interval_ms, FxTimerCallback callback, void* data) {
  if (callback == nullptr || g_driver == nullptr) return 0;
  for (int32_t slot = 1; slot <= kFxTimerSlots; ++slot) {
    TimerSlot& s = *slot_of(slot);
    if (s.active) continue;
    const uint64_t token = g_driver->start(slot, interval_ms);
    if (token == 0) return 0;
    // The slot is filled only once the driver has delivered a token, so a failed start leaves it
    // free.
    s = {true, token, callback, data};
    return slot;
  }
  return 0;
}

bool FxTimerStop(int32_t slot) {
  TimerSlot* s = slot_of(slot);
  if (s == nullptr || !s->active) return false;
  // The token is copied out because the slot is cleared before the driver is told; a callout
  // arriving during the driver's stop then finds the slot inactive.
  const uint64_t token = s->token;
  *s = {};
  if (g_driver != nullptr) g_driver->stop(slot, token);
  return true;
}

void FxTimerFire(int32_t slot, uint64_t token) {
  TimerSlot* s = slot_of(slot);
  if (s == nullptr || !s->active || s->token != token) return;
  bool keep = false;
  try {
    keep = s->callback(s->data);
  } catch (...) {
    keep = false;
  }
  // The callback may have stopped its own slot, or the slot may run another timer by now.
  if (!keep && s->active && s->token == token) FxTimerStop(slot);
}

bool FxTimerRunning(int32_t slot) {
  const TimerSlot* s = slot_of(slot);
  return s != nullptr && s->active;
}

void FxTimerStopAll() {
  for (int32_t slot = 1; slot <= kFxTimerSlots; ++slot) FxTimerStop(slot);
}

}  // namespace zrn::fx
