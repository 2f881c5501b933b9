/*
 * Collects key records for sending in one call and gets held modifiers out of the way of typing. A
 * caller fills a KeyBatch through add and press or lets ADDMODIFIERRELEASES append its key-ups,
 * and send then hands the records on and empties the batch. WAITMODIFIERSRELEASED gives the user
 * time to let go first. DELIVERYOFF only reports the switch under STATELOCK; send does not test
 * it, so callers have to.
 */
#include "ext-speech/typing/key_batch.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/key_sender.h"
#include "ext-speech/keys/key_state.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr int32_t kUnassignedKey = 232;
constexpr int32_t kModifierPollMs = 20;
constexpr int64_t kModifierWaitMs = 1500;

struct ModifierKey {
  int32_t vk;
  bool ctrl_or_shift;
  bool extended;
};

constexpr ModifierKey kModifierKeys[] = {
    {162, true, false}, {163, true, true},  {160, true, false}, {161, true, false},
    {164, false, false}, {165, false, true}, {91, false, true},  {92, false, true},
};

}  // namespace

void KeyBatch::add(int32_t vk, char16_t ch, uint32_t flags, uint64_t extra) {
  TKeyInput r;
  r.vk = static_cast<uint16_t>(vk);
  r.ch = ch;
  r.flags = flags;
  r.extra = extra;
  records.push_back(r);
}

void KeyBatch::press(int32_t vk, uint32_t down_flags, uint32_t up_flags, uint64_t extra) {
  add(vk, 0, down_flags, extra);
  add(vk, 0, up_flags, extra);
}

// The batch is emptied even when fewer records were taken, so a caller sees a shortfall only in
// the returned number. An empty batch returns 0 without a call.
int32_t KeyBatch::send(bool release_held) {
  const int32_t count = static_cast<int32_t>(records.size());
  const int32_t taken = count == 0 ? 0
                        : release_held ? SENDKEYRELEASES(count, records.data())
                                       : SENDKEYS(count, records.data());
  records.clear();
  return taken;
}

bool DELIVERYOFF() {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  return VS().NODELIVER;
}

uint32_t WAITMODIFIERSRELEASED() {
  const int64_t until = TICKS() + kModifierWaitMs;
  uint32_t held = MODIFIERSTATE();
  while (held != 0 && TICKS() < until) {
    PAUSEMS(kModifierPollMs);
    held = MODIFIERSTATE();
  }
  return held;
}

// With all_ctrl_shift and only the left Alt held, the batch gets key-ups for 162, 163, 160 and
// 161, a press of 232, then the key-up of 164. The result holds just the Alt bit, as it counts
// keys found down and not key-ups added.
uint32_t ADDMODIFIERRELEASES(KeyBatch& batch, bool all_ctrl_shift) {
  uint32_t held_bits = 0;
  bool marked = false;
  for (const ModifierKey& key : kModifierKeys) {
    const bool held = KEYISDOWN(key.vk);
    if (held) held_bits |= MODIFIERBIT(key.vk);
    if (!held && !(all_ctrl_shift && key.ctrl_or_shift)) continue;
    // A lone Alt or Win release opens menus; a key in between keeps it from counting as a tap.
    if (!key.ctrl_or_shift && !marked) {
      batch.press(kUnassignedKey, 0, kKeyUp, SYNTHTAG);
      marked = true;
    }
    batch.add(key.vk, 0, key.extended ? kKeyUp | kKeyExtended : kKeyUp, SYNTHTAG);
  }
  return held_bits;
}

void PAUSEMS(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace zrn::voice
