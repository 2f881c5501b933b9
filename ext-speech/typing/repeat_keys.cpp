/*
 * Sends key presses in batches of limited size with pauses between them. BACKSPACES and REPEATKEY
 * share one loop that tags its keys and releases held modifiers before each batch, while
 * KEYCOMMAND resolves its key names first and sends untagged combinations.
 */
#include "ext-speech/typing/repeat_keys.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "ext-speech/keys/key_names.h"
#include "ext-speech/typing/key_batch.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kPressesPerBatch = 32;
constexpr int32_t kMostRepeats = 5000;

bool repeat_presses(int32_t vk, int32_t n, uint32_t down_flags, uint32_t up_flags) {
  bool all_taken = true;
  while (n > 0) {
    const int32_t presses = std::min(n, kPressesPerBatch);
    RELEASEHELDMODIFIERS();
    KeyBatch batch;
    for (int32_t i = 0; i < presses; ++i) batch.press(vk, down_flags, up_flags, SYNTHTAG);
    // Each press is a key-down and a key-up, so 70 presses go as 32, 32 and 6 and expect 64, 64
    // and 12 events taken. A short batch is remembered but the rest is still sent.
    if (batch.send() != 2 * presses) all_taken = false;
    PAUSEMS(kBatchPauseMs);
    n -= presses;
  }
  return all_taken;
}

}  // namespace

bool BACKSPACES(int32_t n) {
  if (DELIVERYOFF() || n <= 0) return true;
  WAITMODIFIERSRELEASED();
  return repeat_presses(kBackspace, n, 0, kKeyUp);
}

bool REPEATKEY(int32_t vk, int32_t n) {
  if (DELIVERYOFF() || n <= 0) return true;
  return repeat_presses(vk, n, kKeyExtended, kKeyExtended | kKeyUp);
}

bool RELEASEHELDMODIFIERS() {
  KeyBatch batch;
  const uint32_t held = ADDMODIFIERRELEASES(batch, false);
  // Bits accumulate over the batches of one dictation; consume_live_state clears them at its end.
  if (held != 0) {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().MODSRELEASED |= held;
  }
  const size_t count = batch.size();
  if (count == 0) return true;
  return batch.send(true) == static_cast<int32_t>(count);
}

void KEYCOMMAND(const std::string& spec, int32_t count) {
  if (DELIVERYOFF()) return;
  std::vector<int32_t> codes;
  size_t from = 0;
  while (true) {
    const size_t plus = spec.find('+', from);
    const std::string part = spec.substr(from, plus == std::string::npos ? plus : plus - from);
    const int32_t code = KEYNAMECODE(part);
    if (code == 0) {
      SETERROR("Unknown key: " + part);
      return;
    }
    codes.push_back(code);
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
  const int32_t repeats = std::clamp(count, 1, kMostRepeats);
  for (int32_t r = 1; r <= repeats; ++r) {
    KeyBatch batch;
    for (int32_t code : codes) batch.add(code, 0, 0, 0);
    // Keys are released in reverse order, so the first one named is held around all the others.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) batch.add(*it, 0, kKeyUp, 0);
    batch.send();
    // No pause follows the last repeat: 70 repeats pause after 32 and 64.
    if (r % kPressesPerBatch == 0 && r != repeats) PAUSEMS(kBatchPauseMs);
  }
}

}  // namespace zrn::voice
