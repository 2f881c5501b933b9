/*
 * Decides for an observed key whether it acts on the extension and whether the application may
 * have it. KEYHOOK takes one snapshot of the shared state, then handles the hotkey, the stamp of
 * user typing, Escape and both triggers in that order; a cancelling Escape ends it early. The held
 * flag in the shared state links a trigger's first down to its repeats and its up.
 */
#include "ext-speech/keys/key_hook.h"

#include <mutex>
#include <string>

#include "ext-speech/keys/key_environment.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/key_records.h"
#include "ext-speech/keys/push_to_talk.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// The ptt_state field is the state before the key is handled; the function ptt_state() reads the
// current one.
struct HookView {
  TTrigger triggers[2];
  int32_t hotkey_vk;
  uint32_t hotkey_mods;
  std::string hotkey_event;
  int32_t ptt_state;
  bool test_mode;
  bool typing_began;
};

HookView view() {
  StateGuard lock(STATELOCK());
  const VoiceState& s = VS();
  return {{s.TRIGGERKEYS[0], s.TRIGGERKEYS[1]}, s.HOTKEYVK, s.HOTKEYMODS, s.HOTKEYEVENT,
          s.PTTSTATE, !s.TESTWAVPATH.empty(), s.FIRSTTYPEDAT != 0};
}

int32_t ptt_state() {
  StateGuard lock(STATELOCK());
  return VS().PTTSTATE;
}

bool press_counts(const TTrigger& t, int32_t vk) {
  const uint32_t mods = KEYMODIFIERS();
  // A lone-modifier trigger allows no modifier bit but its own: for right Ctrl, mods 1 leaves 0
  // and counts, while mods 3 (Ctrl and Shift) leaves 2 and does not. Other triggers accept extra
  // modifiers.
  if (t.modOnly && t.mods == 0) return (mods & ~MODIFIERBIT(vk)) == 0;
  return (mods & t.mods) == t.mods;
}

// One trigger's share of a key; true when the key is swallowed for it.
bool trigger_key(int32_t i, TTrigger t, const THookKey& key, bool down, const HookView& v) {
  const bool matches = SAMEKEY(t.vk, key.vk);
  if (matches && down) {
    // Auto-repeat sends further downs while the flag is set; they must not press again.
    if (!t.held && press_counts(t, key.vk)) {
      t.held = true;
      SETTRIGGERHELD(i, true);
      PTTPRESS(i);
    }
    if (!t.held) return false;
    // A held modifier trigger reaches the application, unless live typing has begun: then a
    // stray modifier would turn the typed characters into shortcuts.
    if (!t.modOnly) return true;
    return v.typing_began && (ptt_state() == kPttHeld || v.test_mode);
  }
  if (matches) {
    if (!t.held) return false;  // its down reached the application: so does its up
    SETTRIGGERHELD(i, false);
    PTTRELEASE(i);
    return !t.modOnly;
  }
  if (down && !ISMODIFIERKEY(key.vk) && t.held && t.modOnly) {
    // With the flag cleared, the trigger's later up takes the early return above and releases
    // nothing.
    SETTRIGGERHELD(i, false);
    if (ptt_state() == kPttHeld) CANCELFOR(kCancelShortcut);
  }
  return false;
}

}  // namespace

bool KEYHOOK(int32_t code, int32_t message, const THookKey& key) {
  if (code != 0) return false;
  if (key.extra == SYNTHTAG) return false;
  const HookView v = view();
  if ((key.flags & kKeyByProgram) != 0 && !v.test_mode) return false;
  const bool down = message == kKeyDownMessage || message == kSysKeyDownMessage;
  bool swallow = false;

  // The modifiers must match exactly here, unlike a trigger's. No return follows, since a trigger
  // may use the same key.
  if (down && v.hotkey_vk != 0 && key.vk == v.hotkey_vk && KEYMODIFIERS() == v.hotkey_mods) {
    POSTEVENT(v.hotkey_event);
    swallow = true;
  }
  if (down && v.ptt_state != kPttIdle && !ISMODIFIERKEY(key.vk) && key.vk != kEscapeVk &&
      !SAMEKEY(v.triggers[0].vk, key.vk) && !SAMEKEY(v.triggers[1].vk, key.vk)) {
    StateGuard lock(STATELOCK());
    VS().USERKEYAT = KEYNOW();
    VS().USERKEY = key.vk;
  }
  if (down && key.vk == kEscapeVk && v.ptt_state != kPttIdle) {
    CANCELFOR(kCancelEscape);
    return true;
  }
  for (int32_t i = 0; i < 2; ++i) {
    // Read fresh: the first trigger's press may have moved the machine.
    TTrigger t;
    {
      StateGuard lock(STATELOCK());
      t = VS().TRIGGERKEYS[i];
    }
    if (t.vk != 0 && trigger_key(i, t, key, down, v)) swallow = true;
  }
  return swallow;
}

void CLICKSTAMP(bool inOwnWindow) {
  if (inOwnWindow) return;
  StateGuard lock(STATELOCK());
  VS().USERCLICKAT = KEYNOW();
}

}  // namespace zrn::voice
