// SHA-256: portable block function plus a SHA-extension one chosen once at run time.
#include <algorithm>
#include <cstring>

#include "crypto/detail/md_blocks.h"
#include "crypto/detail/sha256_compress.h"
#include "crypto/encoding.h"
#include "crypto/sha2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Set only on x86 targets; elsewhere the SHA-extension function and its CPU check drop out and
// sha256_compress_accelerated() returns nullptr.
#define ZRN_SHA256_X86 1
#endif

namespace zrn {
namespace detail {
namespace {

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

// n must stay within 1 to 31: 0 would shift left by the full 32 bits, which is undefined.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Works at any alignment and on either host byte order: bytes 61 62 63 80 give 0x61626380.
inline uint32_t load_be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

#ifdef ZRN_SHA256_X86
// The target attribute enables these instructions for this function alone, so call it only once
// cpu_has_sha_ext() has returned true. count is in 64-byte blocks; with 0 the state is rearranged,
// then restored unchanged.
__attribute__((target("sha,sse4.1"))) void compress_sha_ext(uint32_t state[8],
                                                             const uint8_t* data,
                                                             size_t count) {
  // Reverses the bytes inside each 32-bit lane (the lowest lane takes bytes 3, 2, 1, 0), turning
  // big-endian message words into native ones.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // The instructions want the state as ABEF and CDGH.
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  __m128i state1 =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  // From high lane to low, tmp is CDAB and state1 is EFGH here. This line must come before the
  // blend, which overwrites the E and F it takes from state1.
  __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);
  state1 = _mm_blend_epi16(state1, tmp, 0xF0);

  for (; count > 0; --count, data += 64) {
    const __m128i save0 = state0;
    const __m128i save1 = state1;
    __m128i w[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      w[i] = _mm_shuffle_epi8(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byte_swap);
    }
    // Fully unrolled, the four schedule words stay in registers.
#pragma GCC unroll 16
    for (int g = 0; g < 16; ++g) {
      // Groups 0 to 3 use the message words as loaded; each later group replaces the oldest vector
      // of the window with four new words.
      if (g >= 4) {
        // w[g % 4] holds W[g-4]; the others W[g-3], W[g-2], W[g-1].
        const __m128i w4 = w[g & 3];
        const __m128i w3 = w[(g + 1) & 3];
        const __m128i w2 = w[(g + 2) & 3];
        const __m128i w1 = w[(g + 3) & 3];
        // For g = 4 this makes W[16..19]: msg1 gives W[0..3] plus sigma0 of W[1..4], the alignr
        // adds W[9..12], and msg2 adds sigma1 of W[14..17], where W[16] and W[17] are results of
        // that same instruction.
        __m128i next = _mm_add_epi32(_mm_sha256msg1_epu32(w4, w3), _mm_alignr_epi8(w1, w2, 4));
        w[g & 3] = _mm_sha256msg2_epu32(next, w1);
      }
      __m128i msg = _mm_add_epi32(
          w[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kK + 4 * g)));
      // Each rnds2 does two rounds with the low two words of msg and returns the new ABEF, while
      // the old ABEF serves as the new CDGH. The two variables thus swap roles here and swap back
      // at the second call, after the shuffle has brought the upper two words down.
      state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
      msg = _mm_shuffle_epi32(msg, 0x0E);
      state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
    }
    state0 = _mm_add_epi32(state0, save0);
    state1 = _mm_add_epi32(state1, save1);
  }

  // Undoes the entry shuffle: tmp becomes A, B, E, F and state1 G, H, C, D in memory order, from
  // which the blend takes ABCD and the alignr EFGH.
  tmp = _mm_shuffle_epi32(state0, 0x1B);
  state1 = _mm_shuffle_epi32(state1, 0xB1);
  state0 = _mm_blend_epi16(tmp, state1, 0xF0);
  state1 = _mm_alignr_epi8(state1, tmp, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), state0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), state1);
}

// SSSE3 is tested for the byte shuffle and alignr, SSE4.1 for the blend. A CPUID leaf the
// processor lacks counts as no support.
bool cpu_has_sha_ext() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & (1u << 9)) != 0;
  const bool sse41 = (c & (1u << 19)) != 0;
  // Overwrites the registers of leaf 1, so its two flags have to be extracted first.
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  const bool sha = (b & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
}
#endif

Sha256Compress pick_compress() {
  Sha256Compress fast = sha256_compress_accelerated();
  return fast ? fast : sha256_compress_portable;
}

}  // namespace

// The big sigmas serve the rounds, the small ones the schedule; the small ones end in a plain
// shift, not a rotation.
inline uint32_t big_sigma0(uint32_t x) { return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22); }
inline uint32_t big_sigma1(uint32_t x) { return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25); }
inline uint32_t small_sigma0(uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
inline uint32_t small_sigma1(uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }

// One round with the working variables renamed instead of moved; the schedule lives in a
// ring of 16 words.
#define ZRN_SHA256_ROUND(a, b, c, d, e, f, g, h, i, x)                                    \
  do {                                                                                   \
    if (x) {                                                                             \
      w[(i) & 15] += small_sigma1(w[((i) - 2) & 15]) + w[((i) - 7) & 15] +               \
                     small_sigma0(w[((i) - 15) & 15]);                                   \
    }                                                                                    \
    const uint32_t t1 = h + big_sigma1(e) + (g ^ (e & (f ^ g))) + kK[i] + w[(i) & 15];   \
    d += t1;                                                                             \
    h = t1 + big_sigma0(a) + ((a & b) | (c & (a | b)));                                  \
  } while (0)

void sha256_compress_portable(uint32_t state[8], const uint8_t* data, size_t count) {
  for (; count > 0; --count, data += 64) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(data + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 2
    // Each call shifts the names by one, so the h written by one round is read as a by the next.
    // After eight rounds the names fit their values again, hence the step of 8.
    for (int i = 0; i < 16; i += 8) {
      ZRN_SHA256_ROUND(a, b, c, d, e, f, g, h, i + 0, 0);
      ZRN_SHA256_ROUND(h, a, b, c, d, e, f, g, i + 1, 0);
      ZRN_SHA256_ROUND(g, h, a, b, c, d, e, f, i + 2, 0);
      ZRN_SHA256_ROUND(f, g, h, a, b, c, d, e, i + 3, 0);
      ZRN_SHA256_ROUND(e, f, g, h, a, b, c, d, i + 4, 0);
      ZRN_SHA256_ROUND(d, e, f, g, h, a, b, c, i + 5, 0);
      ZRN_SHA256_ROUND(c, d, e, f, g, h, a, b, i + 6, 0);
      ZRN_SHA256_ROUND(b, c, d, e, f, g, h, a, i + 7, 0);
    }
#pragma GCC unroll 6
    // From here each round first turns W[i-16] into W[i] in its slot. Round 16 adds sigma1(w[14]),
    // w[9] and sigma0(w[1]) to w[0].
    for (int i = 16; i < 64; i += 8) {
      ZRN_SHA256_ROUND(a, b, c, d, e, f, g, h, i + 0, 1);
      ZRN_SHA256_ROUND(h, a, b, c, d, e, f, g, i + 1, 1);
      ZRN_SHA256_ROUND(g, h, a, b, c, d, e, f, i + 2, 1);
      ZRN_SHA256_ROUND(f, g, h, a, b, c, d, e, i + 3, 1);
      ZRN_SHA256_ROUND(e, f, g, h, a, b, c, d, i + 4, 1);
      ZRN_SHA256_ROUND(d, e, f, g, h, a, b, c, i + 5, 1);
      ZRN_SHA256_ROUND(c, d, e, f, g, h, a, b, i + 6, 1);
      ZRN_SHA256_ROUND(b, c, d, e, f, g, h, a, i + 7, 1);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#undef ZRN_SHA256_ROUND

// The CPU is queried on the first call only; nullptr tells the caller to use the portable
// function.
Sha256Compress sha256_compress_accelerated() {
#ifdef ZRN_SHA256_X86
  static const bool has = cpu_has_sha_ext();
  return has ? compress_sha_ext : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace detail

namespace {
// Function-local so that hashing from another file's static initialiser is still safe.
detail::Sha256Compress compress_fn() {
  static const detail::Sha256Compress fn = detail::pick_compress();
  return fn;
}
}  // namespace

void Sha256::reset() {
  static constexpr uint32_t kInit[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // m_buffer is not cleared; only the count of bytes in use returns to zero.
  std::memcpy(m_state, kInit, sizeof m_state);
  m_length = 0;
  m_used = 0;
}

void Sha256::update(const void* data, size_t size) {
  // Counts message bytes, not bits or blocks, and is handed to md_finish_be at the end.
  m_length += size;
  detail::md_update(m_buffer, m_used, data, size, [this](const uint8_t* blocks, size_t count) {
    compress_fn()(m_state, blocks, count);
  });
}

// Padding runs through the same block function and changes m_state, so call reset() before hashing
// another message with this object.
TSHA256Digest Sha256::final() {
  detail::md_finish_be<kBlockSize, 8>(m_buffer, m_used, m_length,
                                      [this](const uint8_t* blocks, size_t count) {
                                        compress_fn()(m_state, blocks, count);
                                      });
  TSHA256Digest digest;
  // Writes each word high byte first whatever the host order: 0x6a09e667 becomes 6a 09 e6 67.
  for (int i = 0; i < 8; ++i) {
    digest[4 * i] = uint8_t(m_state[i] >> 24);
    digest[4 * i + 1] = uint8_t(m_state[i] >> 16);
    digest[4 * i + 2] = uint8_t(m_state[i] >> 8);
    digest[4 * i + 3] = uint8_t(m_state[i]);
  }
  return digest;
}

std::string SHA256RAW(std::string_view text) {
  Sha256 h;
  h.update(text);
  const TSHA256Digest d = h.final();
  // The size is passed explicitly because the 32 raw bytes may include zeros.
  return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

std::string ZRNSHA256HEX(std::string_view text) { return ZRNHEXENC(SHA256RAW(text)); }

}  // namespace zrn
