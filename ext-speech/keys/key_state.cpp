/*
 * Answers whether a virtual key is down by taking a snapshot of the server's key map on each query
 * and testing keycode bits in it. A virtual key is turned into its keysyms, and those into
 * keycodes, after the generic modifiers have been split into left and right keys. No key state is
 * kept between calls.
 */
#include "ext-speech/keys/key_state.h"

#include <X11/Xlib.h>

#include <initializer_list>

#include "ext-speech/keys/key_codes.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/x_display.h"

namespace zrn::voice {
namespace {

bool keycode_down(const char (&map)[32], KeyCode code) {
  // One bit per keycode, lowest bit first: keycode 50 is byte 6, bit 2. Code 0 means no key types
  // the keysym.
  return code != 0 && (map[code / 8] & (1 << (code % 8))) != 0;
}

bool keysym_down(Display* d, const char (&map)[32], uint32_t keysym) {
  return keysym != 0 && keycode_down(map, XKeysymToKeycode(d, keysym));
}

bool vk_down(Display* d, const char (&map)[32], int32_t vk) {
  if (keysym_down(d, map, VKTOKEYSYM(vk))) return true;
  for (const uint32_t* sym = VKALTKEYSYMS(vk); *sym != 0; ++sym) {
    if (keysym_down(d, map, *sym)) return true;
  }
  return false;
}

// The generic modifiers stand for their left and right keys.
bool held(Display* d, const char (&map)[32], int32_t vk) {
  switch (vk) {
    case 16: return vk_down(d, map, 160) || vk_down(d, map, 161);
    case 17: return vk_down(d, map, 162) || vk_down(d, map, 163);
    case 18: return vk_down(d, map, 164) || vk_down(d, map, 165);
    default: return vk_down(d, map, vk);
  }
}

}  // namespace

int32_t KEYSTATE(int32_t vk) {
  if (vk < 0 || vk > 255) return 0;
  bool down = false;
  WITHXDISPLAY([&](Display* d) {
    char map[32];
    XQueryKeymap(d, map);
    down = held(d, map, vk);
  });
  return down ? 0x8000 : 0;
}

bool KEYISDOWN(int32_t vk) { return KEYSTATE(vk) != 0; }

uint32_t MODIFIERSTATE() {
  uint32_t bits = 0;
  WITHXDISPLAY([&](Display* d) {
    // One snapshot serves all the tests below, so the bits describe the same instant.
    char map[32];
    XQueryKeymap(d, map);
    if (held(d, map, 17)) bits |= kModCtrl;
    if (held(d, map, 16)) bits |= kModShift;
    if (held(d, map, 18)) bits |= kModAlt;
    if (held(d, map, 91) || held(d, map, 92)) bits |= kModWin;
  });
  return bits;
}

}  // namespace zrn::voice
