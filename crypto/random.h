// The two random sources: the caller-seeded linear congruential generator that scripts rely
// on for reproducible sequences, and bytes from the operating system for salts and IVs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/zrn_error.h"

namespace zrn {

class EZrnRandom : public ZrnError {
 public:
  EZrnRandom() : ZrnError("EZrnRandom", "system random generator unavailable") {}
};

// Advances seed and returns a value in 0 .. range - 1 (0 for a range of 0).
uint32_t LCGRANDOM(uint32_t& seed, uint32_t range);

// count bytes from the system; empty for a count of 0 or less. Raises EZrnRandom (after wiping
// any partial bytes) when the system cannot deliver them all.
std::string ZRNRANDBYTES(int32_t count);

// Fills the whole buffer or answers false. Replaceable so tests can make the system fail.
using RandomSource = bool (*)(void* buffer, size_t size);
// Installs source (nullptr restores the system one) and returns the previous source.
RandomSource set_random_source(RandomSource source);

}  // namespace zrn
