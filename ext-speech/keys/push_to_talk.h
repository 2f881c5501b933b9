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

// Why a recording was cancelled, as the live log tells it.
inline constexpr const char* kCancelShortcut =
    "une autre touche pendant la touche de dictee (raccourci)";
inline constexpr const char* kCancelEscape = "Echap";
inline constexpr const char* kCancelShortTap = "appui bref";

void PTTPRESS(int32_t trigger);
void PTTRELEASE(int32_t trigger);
// The trigger's key is down (the keyboard watcher's and TESTKEY's flag).
void SETTRIGGERHELD(int32_t trigger, bool held);

// Cancels with that reason. Call with no lock held.
void CANCELFOR(const char* reason);

}  // namespace zrn::voice
