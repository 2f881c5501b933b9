// The SHA-512 block function for processors with AVX-512VL and BMI2, two blocks per pass. The
// vector unit extends both blocks' message schedules at once (one block in each 128-bit half of
// a 256-bit register, two words per half) while the scalar unit runs the first block's rounds;
// the second block's rounds then read their words ready-made. AVX-512VL is wanted for its
// 64-bit rotate and three-way xor, and for its 32 vector registers, which keep both schedules'
// windows out of memory (the same code on AVX2 alone spilled and ran slower than the portable
// one). BMI2 gives the rounds rotations that leave their source intact.
#include "crypto/detail/sha512_compress.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define ZRN_SHA512_TARGET __attribute__((target("avx2,bmi,bmi2,avx512f,avx512vl")))

namespace zrn::detail {
namespace {

// The round constants in the layout of the stored words: each pair twice, once per block.
struct PairedConstants {
  alignas(32) uint64_t words[160];
  constexpr PairedConstants() : words{} {
    for (int pair = 0; pair < 40; ++pair) {
      words[4 * pair] = words[4 * pair + 2] = kSha512K[2 * pair];
      words[4 * pair + 1] = words[4 * pair + 3] = kSha512K[2 * pair + 1];
    }
  }
};
constexpr PairedConstants kPaired{};

// sigma(x) = (x >>> r1) ^ (x >>> r2) ^ (x >> s) on both words of both halves; 0x96 is a ^ b ^ c.
#define ZRN_SHA512_SMALL_SIGMA(x, r1, r2, s)                                          \
  _mm256_ternarylogic_epi64(_mm256_ror_epi64((x), (r1)), _mm256_ror_epi64((x), (r2)), \
                            _mm256_srli_epi64((x), (s)), 0x96)

// The schedule's words 16 later than the pair in window slot i (W[t], W[t+1]):
// W[t+16] = W[t] + sigma0(W[t+1]) + W[t+9] + sigma1(W[t+14]). Slot i + 7 holds W[t+14]
// and W[t+15]; the odd starts W[t+1] and W[t+9] straddle two slots.
ZRN_SHA512_TARGET inline __m256i next_pair(const __m256i window[8], int i) {
  const __m256i w1 = _mm256_alignr_epi8(window[(i + 1) & 7], window[i], 8);
  const __m256i w9 = _mm256_alignr_epi8(window[(i + 5) & 7], window[(i + 4) & 7], 8);
  const __m256i s0 = ZRN_SHA512_SMALL_SIGMA(w1, 1, 8, 7);
  const __m256i s1 = ZRN_SHA512_SMALL_SIGMA(window[(i + 7) & 7], 19, 61, 6);
  return _mm256_add_epi64(_mm256_add_epi64(window[i], s0), _mm256_add_epi64(w9, s1));
}

// Stores pair number `pair` of both blocks with its round constants added: the first block's
// two words at wk[4 * pair], the second's at wk[4 * pair + 2].
ZRN_SHA512_TARGET inline void store_pair(uint64_t* wk, __m256i words, int pair) {
  const __m256i k = _mm256_load_si256(reinterpret_cast<const __m256i*>(kPaired.words + 4 * pair));
  _mm256_store_si256(reinterpret_cast<__m256i*>(wk + 4 * pair), _mm256_add_epi64(words, k));
}

// Keeps a partial sum as written. Left to itself the compiler re-associates the additions of a
// round so that Sigma1 and Sigma0 come back onto the chains from e to e and from a to a.
inline uint64_t kept(uint64_t x) {
  asm("" : "+r"(x));
  return x;
}

// One round with the working variables renamed instead of moved. Ch is (e & f) + (~e & g) and
// Maj is (a & (b ^ c)) + (b & c): the two terms of each never share a bit. The new e is the sum
// without Sigma1 plus Sigma1, and the new a the sum without Sigma0 plus Sigma0, so the only long
// step on each chain is its Sigma. bc and b_and_c are carried: this round's a ^ b and a & b are
// the next round's b ^ c and b & c.
#define ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, wk)                             \
  do {                                                                           \
    const uint64_t hkc = h + (wk) + ((e & f) + (~e & g));                        \
    const uint64_t s1 = sha512_big_sigma1(e);                                    \
    d = kept(d + hkc) + s1;                                                      \
    const uint64_t without_sigma0 = kept(hkc + s1 + b_and_c + (a & bc));         \
    bc = a ^ b;                                                                  \
    b_and_c = a & b;                                                             \
    h = without_sigma0 + sha512_big_sigma0(a);                                   \
  } while (0)

// Eight pairs of rounds: the working variables come back to their names after sixteen rounds.
#define ZRN_SHA512_EIGHT_PAIRS(PAIR, q) \
  PAIR(a, b, c, d, e, f, g, h, (q) + 0); \
  PAIR(g, h, a, b, c, d, e, f, (q) + 1); \
  PAIR(e, f, g, h, a, b, c, d, (q) + 2); \
  PAIR(c, d, e, f, g, h, a, b, (q) + 3); \
  PAIR(a, b, c, d, e, f, g, h, (q) + 4); \
  PAIR(g, h, a, b, c, d, e, f, (q) + 5); \
  PAIR(e, f, g, h, a, b, c, d, (q) + 6); \
  PAIR(c, d, e, f, g, h, a, b, (q) + 7)

// The first block's rounds of pair p, beside the schedule of pair p + 8 for both blocks.
#define ZRN_SHA512_FIRST_EXTENDING(a, b, c, d, e, f, g, h, p) \
  do {                                                        \
    window[(p) & 7] = next_pair(window, (p) & 7);             \
    store_pair(wk, window[(p) & 7], (p) + 8);                 \
    ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, wk[4 * (p)]);    \
    ZRN_SHA512_ROUND(h, a, b, c, d, e, f, g, wk[4 * (p) + 1]); \
  } while (0)
#define ZRN_SHA512_FIRST(a, b, c, d, e, f, g, h, p)            \
  do {                                                         \
    ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, wk[4 * (p)]);     \
    ZRN_SHA512_ROUND(h, a, b, c, d, e, f, g, wk[4 * (p) + 1]); \
  } while (0)
#define ZRN_SHA512_SECOND(a, b, c, d, e, f, g, h, p)           \
  do {                                                         \
    ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, wk[4 * (p) + 2]); \
    ZRN_SHA512_ROUND(h, a, b, c, d, e, f, g, wk[4 * (p) + 3]); \
  } while (0)

ZRN_SHA512_TARGET void compress_avx512(uint64_t state[8], const uint8_t* data, size_t count) {
  const __m256i byte_swap =
      _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                       7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  alignas(32) uint64_t wk[160];
  while (count > 0) {
    // A last odd block fills both halves; only the first half's rounds then run.
    const uint8_t* second = count > 1 ? data + 128 : data;
    __m256i window[8];
    for (int i = 0; i < 8; ++i) {
      const __m256i both =
          _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second + 16 * i),
                              reinterpret_cast<const __m128i*>(data + 16 * i));
      window[i] = _mm256_shuffle_epi8(both, byte_swap);
      store_pair(wk, window[i], i);
    }
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint64_t bc = b ^ c, b_and_c = b & c;
    // Kept as loops: fully unrolled, the code outgrows what the front end holds, for nothing.
#pragma GCC unroll 1
    for (int q = 0; q < 32; q += 8) {
      ZRN_SHA512_EIGHT_PAIRS(ZRN_SHA512_FIRST_EXTENDING, q);
    }
    ZRN_SHA512_EIGHT_PAIRS(ZRN_SHA512_FIRST, 32);
    a = state[0] += a;
    b = state[1] += b;
    c = state[2] += c;
    d = state[3] += d;
    e = state[4] += e;
    f = state[5] += f;
    g = state[6] += g;
    h = state[7] += h;
    if (count == 1) break;
    bc = b ^ c;
    b_and_c = b & c;
#pragma GCC unroll 1
    for (int q = 0; q < 40; q += 8) {
      ZRN_SHA512_EIGHT_PAIRS(ZRN_SHA512_SECOND, q);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
    data += 256;
    count -= 2;
  }
}

#undef ZRN_SHA512_SECOND
#undef ZRN_SHA512_FIRST
#undef ZRN_SHA512_FIRST_EXTENDING
#undef ZRN_SHA512_EIGHT_PAIRS
#undef ZRN_SHA512_ROUND
#undef ZRN_SHA512_SMALL_SIGMA

}  // namespace

Sha512Compress sha512_compress_accelerated() {
  // The compiler's check includes the operating system saving the wide registers. It may run
  // from another file's static initialiser, before the detection has run on its own.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
  }();
  return has ? compress_avx512 : nullptr;
}

}  // namespace zrn::detail

#else

namespace zrn::detail {
Sha512Compress sha512_compress_accelerated() { return nullptr; }
}  // namespace zrn::detail

#endif
