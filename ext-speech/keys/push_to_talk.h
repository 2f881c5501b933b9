// The push-to-talk machine: 0 idle, 1 held, 2 tapped, 3 locked. Holding a trigger records while
// it is down; a short tap followed by a second press of the same trigger locks the recording
// hands-free, and the next press stops it.
#pragma once

#include <cstdint>

namespace zrn::voice {

inline constexpr int32_t kPttIdle = 0;
inline constexpr int32_t kPttHeld = 1;
inline constexpr int32_t kPttTapped = 2;
inline constexpr int32_t kPttLocked = 3;

// A release this long after the press stops the recording; a shorter one is a tap.
inline constexpr int64_t kHoldMs = 300;
// A tap not followed by a second press this soon is dropped by the poll thread.
inline constexpr int64_t kTapWindowMs = 400;

void PTTPRESS(int32_t trigger);
void PTTRELEASE(int32_t trigger);

// Cancels with the reason the live log shows. Call with no lock held.
void CANCELFOR(const char* reason);

}  // namespace zrn::voice
