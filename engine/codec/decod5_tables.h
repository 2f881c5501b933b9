// Look-up tables of the compiled-script decoder: one look-up at the top of the 16-bit bit window
// gives the value of the next code word of the current set (-1: no code word starts there).
#pragma once

#include <cstdint>

namespace zrn::codec {

struct Decod5Tables {
  int16_t NBPIX_B1[32];    // set 0, words beginning with 1: by the 5 bits after that 1
  int16_t NBPIX_B0[256];   // set 0, words beginning with 0 (no extended make-up): by the top 9 bits
  int16_t BIG_PIX[16];     // extended make-ups 1792-2560: by the 4 bits after 00000001
  uint8_t BIG_LG[16];      // their code-word lengths
  int16_t NBPIX_N60[64];   // set 1, words beginning 0000001: by the 6 bits after that prefix
  int16_t NBPIX_N256[256]; // other set-1 words beginning with 0: top 12 bits (prefix 000001-000011)
                           // give indices 64-255, top 6 bits give indices 4-31
  uint8_t LG[2 * 91];      // set * 91 + value (0-63) or set * 91 + 63 + value / 64 (64-1728)
};

// Built once on first use from the code words of t4_codes.h.
const Decod5Tables& DECOD5_TABLES();

}  // namespace zrn::codec
