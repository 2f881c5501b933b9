// Posting synthetic keys to the X server's test device (SENDKEYS is declared with the records).
#pragma once

#include <cstdint>

#include "ext-speech/keys/key_records.h"

namespace zrn::voice {

// SENDKEYS, except that a modifier key-up is posted even when this batch did not press the key:
// releasing modifiers that are still down in the server before erasing, so that a held Ctrl
// never turns Backspace into a word deletion.
int32_t SENDKEYRELEASES(int32_t count, const TKeyInput* records);

}  // namespace zrn::voice
