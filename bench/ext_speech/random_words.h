// Reproducible made-up words for the lexicon and live-pass benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zrn::bench {

// `length` lower-case letters from a linear congruential sequence; `seed` moves on.
inline std::string random_word(uint32_t& seed, size_t length) {
  std::string w;
  for (size_t k = 0; k < length; ++k) {
    seed = seed * 1103515245u + 12345u;
    w += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return w;
}

}  // namespace zrn::bench
