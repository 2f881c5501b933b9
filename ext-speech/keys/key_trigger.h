// A key combination as the push-to-talk triggers and the hotkey hold it.
#pragma once

#include <cstdint>

namespace zrn::voice {

struct TTrigger {
  int32_t vk = 0;        // virtual-key code; 0 = switched off
  uint32_t mods = 0;     // modifier bits that must be held with it
  bool modOnly = false;  // the key itself is a modifier
  bool held = false;     // pressed now (the keyboard watcher's, and TESTKEY's)
};

}  // namespace zrn::voice
