/*
 * Holds two replaceable function pointers; with none set, the key logic falls back to TICKS and
 * MODIFIERSTATE.
 */
#include "ext-speech/keys/key_environment.h"

#include <atomic>

#include "ext-speech/keys/key_state.h"
#include "ext-speech/os/os_threads.h"

namespace zrn::voice {
namespace {

std::atomic<KeyClockFn> g_clock{nullptr};
std::atomic<KeyModifiersFn> g_modifiers{nullptr};

}  // namespace

int64_t KEYNOW() {
  // Loaded once into a local, so that a reset to nullptr on another thread cannot fall between the
  // test and the call.
  const KeyClockFn clock = g_clock.load();
  return clock != nullptr ? clock() : TICKS();
}

uint32_t KEYMODIFIERS() {
  const KeyModifiersFn modifiers = g_modifiers.load();
  return modifiers != nullptr ? modifiers() : MODIFIERSTATE();
}

void SETKEYCLOCK(KeyClockFn clock) { g_clock.store(clock); }
void SETKEYMODIFIERS(KeyModifiersFn modifiers) { g_modifiers.store(modifiers); }

}  // namespace zrn::voice
