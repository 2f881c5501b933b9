// Keys as scripts name them: virtual-key codes (the codes scripts and stored settings use on every
// platform), their names, and the modifier bits of key combinations.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// Modifier bits of a combination and of MODIFIERSTATE.
constexpr uint32_t kModCtrl = 1;
constexpr uint32_t kModShift = 2;
constexpr uint32_t kModAlt = 4;
constexpr uint32_t kModWin = 8;

// The virtual-key code of a key name, 0 when the name is unknown.
int32_t KEYNAMECODE(const std::string& name);
bool ISMODIFIERKEY(int32_t vk);
// The modifier bit of a modifier key, 0 for any other key.
uint32_t MODIFIERBIT(int32_t vk);
// A generic modifier (Ctrl, Shift, Alt, Win) matches its left and right keys.
bool SAMEKEY(int32_t wanted, int32_t actual);

}  // namespace zrn::voice
