// The keyboard as the watcher reads it: which virtual key each keycode reports, and which
// modifier masks of the server hold Alt, Win and Num Lock.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

namespace zrn::voice {

struct KeyboardMap {
  std::array<int32_t, 256> vk_of{};  // kUnmappedVk for a keycode that types no known key
  int min_keycode = 8;
  int max_keycode = 255;
  unsigned int alt_mask = Mod1Mask;
  unsigned int win_mask = Mod4Mask;
  unsigned int num_lock_mask = 0;
};

// Reads the map from the server (each keycode's keysym at level 0 of the first group).
KeyboardMap READKEYBOARDMAP(Display* d);

// The server's modifier mask for the modifier bits of a combination.
unsigned int MODIFIERMASK(const KeyboardMap& map, uint32_t bits);

}  // namespace zrn::voice
