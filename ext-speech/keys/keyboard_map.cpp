/*
 * Reads the server's keyboard layout into a KeyboardMap, which MODIFIERMASK later uses to turn a
 * combination's bits into a server mask. Keycodes without a known key keep kUnmappedVk, and the
 * Alt and Win masks keep their defaults when no modifier row holds the left key.
 */
#include "ext-speech/keys/keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "ext-speech/keys/key_codes.h"
#include "ext-speech/keys/key_hook.h"
#include "ext-speech/keys/key_names.h"

namespace zrn::voice {
namespace {

// The mask of the modifier row that holds `keysym`'s key, 0 when none does.
unsigned int mask_holding(Display* d, const XModifierKeymap* modmap, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(d, keysym);
  // Unused slots of the modifier table are 0 as well, so without this return a keysym on no key
  // would match one.
  if (code == 0) return 0;
  for (int row = 0; row < 8; ++row) {
    for (int i = 0; i < modmap->max_keypermod; ++i) {
      // With 4 keycodes per row, index 13 lies in row 3 and gives mask 8, Mod1Mask.
      if (modmap->modifiermap[row * modmap->max_keypermod + i] == code) return 1u << row;
    }
  }
  return 0;
}

}  // namespace

KeyboardMap READKEYBOARDMAP(Display* d) {
  KeyboardMap map;
  XDisplayKeycodes(d, &map.min_keycode, &map.max_keycode);
  map.vk_of.fill(kUnmappedVk);
  for (int code = map.min_keycode; code <= map.max_keycode && code < 256; ++code) {
    const int32_t vk = KEYSYMTOVK(static_cast<uint32_t>(XkbKeycodeToKeysym(d, code, 0, 0)));
    if (vk != 0) map.vk_of[code] = vk;
  }
  if (XModifierKeymap* modmap = XGetModifierMapping(d)) {
    if (unsigned int m = mask_holding(d, modmap, XK_Alt_L)) map.alt_mask = m;
    if (unsigned int m = mask_holding(d, modmap, XK_Super_L)) map.win_mask = m;
    map.num_lock_mask = mask_holding(d, modmap, XK_Num_Lock);
    XFreeModifiermap(modmap);
  }
  return map;
}

unsigned int MODIFIERMASK(const KeyboardMap& map, uint32_t bits) {
  unsigned int mask = 0;
  if (bits & kModCtrl) mask |= ControlMask;
  if (bits & kModShift) mask |= ShiftMask;
  if (bits & kModAlt) mask |= map.alt_mask;
  if (bits & kModWin) mask |= map.win_mask;
  return mask;
}

}  // namespace zrn::voice
