// Virtual-key codes against X keysyms. The desktop speaks keycodes, which depend on the keyboard
// map, so both directions go through keysyms: posting looks up the keycode of a keysym, and an
// observed keycode is read back through the keysym it types.
#pragma once

#include <cstdint>

namespace zrn::voice {

// The keysym that presses `vk` (0 when the key has none).
uint32_t VKTOKEYSYM(int32_t vk);
// Further keysyms that also count as `vk` being held (Alt_R and AltGr), 0-terminated.
const uint32_t* VKALTKEYSYMS(int32_t vk);
// The virtual key an observed keysym reports, 0 when none. For each keysym the first entry of
// the table wins, so left and right modifiers report their own codes (Shift_L gives 160, not 16).
int32_t KEYSYMTOVK(uint32_t keysym);

}  // namespace zrn::voice
