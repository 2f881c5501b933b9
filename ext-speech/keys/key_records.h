// Synthetic key records, as typing builds them and the poster sends them.
#pragma once

#include <cstdint>

namespace zrn::voice {

constexpr uint32_t kKeyUp = 2;        // the record is a key-up
constexpr uint32_t kKeyExtended = 1;  // an extended key (right-hand modifiers, arrows)
constexpr uint32_t kKeyChar = 4;      // the record carries a character in `ch`

// Marks the extension's own keys: an observed key that carries it is never user input.
constexpr uint64_t SYNTHTAG = 0x5A524E4B;

struct TKeyInput {
  uint32_t type = 1;  // always keyboard
  uint16_t vk = 0;
  char16_t ch = 0;
  uint32_t flags = 0;
  uint32_t time = 0;
  uint64_t extra = 0;  // SYNTHTAG or 0
};

// Posts the records in order; returns how many were handled: `count`, or 0 when the desktop does
// not let this process type (no X server, or no XTEST extension).
int32_t SENDKEYS(int32_t count, const TKeyInput* records);

}  // namespace zrn::voice
