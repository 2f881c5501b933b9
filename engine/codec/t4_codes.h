// The run-length code words of compiled scripts: the one-dimensional facsimile code, set 0 being
// its white code and set 1 its black code with the code words of terminating 2/3 and make-up
// 64/128 exchanged (so the two commonest make-ups cost 2 bits). Both sets share the extended
// make-up codes 1792-2560.
#pragma once

#include <cstdint>

namespace zrn::codec {

struct T4Code {
  uint16_t bits = 0;   // right-aligned code word
  uint8_t length = 0;  // 0: no code word for that value
};

constexpr int kMaxTerminating = 63;
constexpr int kMaxMakeUp = 1728;
constexpr int kMaxExtendedMakeUp = 2560;

// Code word of `value` in `set` (0 or 1): a terminating value 0-63 or a make-up value (a multiple
// of 64 up to 2560). Any other value gives length 0.
T4Code code_word(int set, int value);

}  // namespace zrn::codec
