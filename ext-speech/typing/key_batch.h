// What every kind of typing shares: the pending batch of key records, the wait for the user to
// let go of modifiers, the modifier key-ups that precede typing and erasing, and the switch that
// turns delivery off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ext-speech/keys/key_records.h"

namespace zrn::voice {

// Typing sends at most this many records at once, with kBatchPauseMs between sends.
inline constexpr size_t kBatchRecords = 64;
inline constexpr int32_t kBatchPauseMs = 3;

struct KeyBatch {
  std::vector<TKeyInput> records;

  KeyBatch() { records.reserve(kBatchRecords); }
  void add(int32_t vk, char16_t ch, uint32_t flags, uint64_t extra);
  // A down record then an up record.
  void press(int32_t vk, uint32_t down_flags, uint32_t up_flags, uint64_t extra);
  size_t size() const { return records.size(); }
  // Sends the records with SENDKEYS (or SENDKEYRELEASES); the number taken. The batch empties.
  int32_t send(bool release_held = false);
};

// SONVEX_NODELIVER: nothing is ever sent.
bool DELIVERYOFF();

// Polls every 20 ms, for at most 1,500 ms, until no modifier is held; the bits still held.
uint32_t WAITMODIFIERSRELEASED();

// Key-ups of the modifiers in the order Ctrl, Shift, Alt, Win (left key, then right), tagged:
// every Ctrl and Shift key when `all_ctrl_shift`, else only held ones; Alt and Win keys only
// when held, the first of them preceded by a press of the unassigned key 232. Returns the
// modifier bits of the held keys among them.
uint32_t ADDMODIFIERRELEASES(KeyBatch& batch, bool all_ctrl_shift);

void PAUSEMS(int32_t ms);

}  // namespace zrn::voice
