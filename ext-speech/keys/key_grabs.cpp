/*
 * Works out which keycodes to grab from the shared key settings and the push-to-talk state, then
 * brings the server's grabs in line. WANTEDGRABS copies the state under STATELOCK and walks the
 * keyboard map after its guard is gone; APPLYGRABS sends only the differences between the two
 * sets.
 */
#include "ext-speech/keys/key_grabs.h"

#include <X11/extensions/XInput2.h>

#include <mutex>

#include "ext-speech/keys/key_hook.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/push_to_talk.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

KeyGrabSet WANTEDGRABS(const KeyboardMap& map) {
  TTrigger triggers[2];
  int32_t hotkey_vk;
  uint32_t hotkey_mods;
  bool dictating;
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    const VoiceState& s = VS();
    triggers[0] = s.TRIGGERKEYS[0];
    triggers[1] = s.TRIGGERKEYS[1];
    hotkey_vk = s.HOTKEYVK;
    hotkey_mods = s.HOTKEYMODS;
    dictating = s.PTTSTATE != kPttIdle;
  }
  // Caps Lock and Num Lock change no combination.
  const unsigned int hotkey_mask = MODIFIERMASK(map, hotkey_mods);
  // X matches a grab's modifiers exactly, so the hotkey needs one grab per lock state: for Ctrl
  // these are Ctrl alone, with Caps Lock, with Num Lock and with both.
  const unsigned int locks[] = {0, LockMask, map.num_lock_mask, LockMask | map.num_lock_mask};
  KeyGrabSet wanted;
  for (int code = map.min_keycode; code <= map.max_keycode && code < 256; ++code) {
    const int32_t vk = map.vk_of[code];
    bool any = dictating && vk == kEscapeVk;
    for (const TTrigger& t : triggers) any = any || (t.vk != 0 && SAMEKEY(t.vk, vk));
    if (any) {
      // Covers whatever modifiers are held, so a hotkey on the same keycode needs no grab of its
      // own.
      wanted.insert({code, XIAnyModifier});
    } else if (hotkey_vk != 0 && vk == hotkey_vk) {
      for (unsigned int lock : locks) wanted.insert({code, hotkey_mask | lock});
    }
  }
  return wanted;
}

void APPLYGRABS(Display* d, Window root, const std::vector<int>& keyboards, KeyGrabSet& held,
                const KeyGrabSet& wanted) {
  if (held == wanted) return;
  // Old grabs go first: releasing one exact combination after a new XIAnyModifier grab on the same
  // keycode would cut a hole in the new grab.
  for (const auto& [code, mods] : held) {
    if (wanted.count({code, mods})) continue;
    XIGrabModifiers m{static_cast<int>(mods), 0};
    for (int keyboard : keyboards) XIUngrabKeycode(d, keyboard, code, root, 1, &m);
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_KeyPress);
  XISetMask(bits, XI_KeyRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  for (const auto& [code, mods] : wanted) {
    if (held.count({code, mods})) continue;
    for (int keyboard : keyboards) {
      mask.deviceid = keyboard;
      XIGrabModifiers m{static_cast<int>(mods), 0};
      XIGrabKeycode(d, keyboard, code, root, XIGrabModeSync, XIGrabModeAsync, False, &mask, 1,
                    &m);
    }
  }
  // Errors (a grab held by another client) reach the watcher's error handler here.
  XSync(d, False);
  // Refused grabs are recorded as held too, so they are not tried again while they stay wanted.
  held = wanted;
}

}  // namespace zrn::voice
