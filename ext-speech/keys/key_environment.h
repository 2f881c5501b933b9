// The clock and the held modifiers that the push-to-talk logic reads. The keyboard watcher
// answers the modifiers from the events it has seen (the server's key map may already have
// moved on by the time an event is handled); tests drive both with fakes.
#pragma once

#include <cstdint>

namespace zrn::voice {

using KeyClockFn = int64_t (*)();
using KeyModifiersFn = uint32_t (*)();

// Milliseconds of the push-to-talk clock (TICKS unless replaced).
int64_t KEYNOW();
// MODIFIERSTATE as the key logic sees it (the server's key map unless replaced).
uint32_t KEYMODIFIERS();

// nullptr restores the default.
void SETKEYCLOCK(KeyClockFn clock);
void SETKEYMODIFIERS(KeyModifiersFn modifiers);

}  // namespace zrn::voice
