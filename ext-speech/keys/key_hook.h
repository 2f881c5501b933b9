// What the keyboard watcher does with each key of the desktop: the hotkey, the push-to-talk
// triggers, Escape while dictating, shortcuts typed over a lone-modifier trigger, and the stamps
// of user activity that the live typing reads.
#pragma once

#include <cstdint>

namespace zrn::voice {

inline constexpr uint32_t kKeyByProgram = 16;  // THookKey flag: another program posted it
inline constexpr int32_t kKeyDownMessage = 256;
inline constexpr int32_t kSysKeyDownMessage = 260;
inline constexpr int32_t kKeyUpMessage = 257;
inline constexpr int32_t kUnmappedVk = 233;  // a keycode that types no known key
inline constexpr int32_t kEscapeVk = 27;

struct THookKey {
  int32_t vk = 0;
  int32_t scan = 0;  // the X keycode
  uint32_t flags = 0;
  uint32_t time = 0;
  uint64_t extra = 0;  // SYNTHTAG for the extension's own keys
};

// True when the key must not reach the application (swallowed). Messages 256 and 260 are key
// downs, others key ups; a non-zero code passes everything.
bool KEYHOOK(int32_t code, int32_t message, const THookKey& key);

// A mouse button went down; clicks in this process's own windows are not user activity.
void CLICKSTAMP(bool inOwnWindow);

}  // namespace zrn::voice
