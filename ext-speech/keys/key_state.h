// Which keys the user holds now, read from the server's key map (left and right keys apart).
#pragma once

#include <cstdint>

namespace zrn::voice {

// 0x8000 when `vk` is held, else 0 (also when no X server can be reached). 16, 17 and 18 count
// either of their left and right keys.
int32_t KEYSTATE(int32_t vk);
bool KEYISDOWN(int32_t vk);
// The modifier bits (kModCtrl ...) of the modifiers held now; Win counts either Win key.
uint32_t MODIFIERSTATE();

}  // namespace zrn::voice
