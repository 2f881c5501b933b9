// SHA-512: the portable block function, and the choice, made once at run time, between it and
// the AVX-512VL one (sha512_avx512.cpp). Here the message schedule is extended inside the
// rounds, so its chain of dependent words runs beside the rounds' chain instead of ahead of it.
#include <algorithm>
#include <cstring>

#include "crypto/detail/md_blocks.h"
#include "crypto/detail/sha512_compress.h"
#include "crypto/encoding.h"
#include "crypto/sha2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrn {
namespace detail {
namespace {

inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

inline uint64_t small_sigma0(uint64_t x) {
  return sha512_rotr(x, 1) ^ sha512_rotr(x, 8) ^ (x >> 7);
}
inline uint64_t small_sigma1(uint64_t x) {
  return sha512_rotr(x, 19) ^ sha512_rotr(x, 61) ^ (x >> 6);
}

// One round with the working variables renamed instead of moved. Maj(a, b, c) is
// b ^ ((a ^ b) & (b ^ c)), and this round's a ^ b is the next round's b ^ c: one operation less
// on the path from a to the next a.
#define ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, wk)                              \
  do {                                                                            \
    const uint64_t t1 = h + sha512_big_sigma1(e) + (g ^ (e & (f ^ g))) + (wk);    \
    const uint64_t ab = a ^ b;                                                    \
    d += t1;                                                                      \
    h = t1 + sha512_big_sigma0(a) + (b ^ (ab & bc));                              \
    bc = ab;                                                                      \
  } while (0)

#if defined(__SSE2__)
inline __m128i rotr_pair(__m128i x, int n) {
  return _mm_or_si128(_mm_srli_epi64(x, n), _mm_slli_epi64(x, 64 - n));
}

// (x[1], y[0]): the word pair that starts in the middle of two stored pairs.
inline __m128i middle_pair(__m128i x, __m128i y) {
  return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(x), _mm_castsi128_pd(y), 1));
}

// The schedule's words 16 later than the pair in slots j, j + 1 of the 16-word window, written
// over that pair (its rounds are done): two words per step on the vector unit, while the scalar
// unit runs the rounds. Pairs are read whole from where they were stored.
#define ZRN_SHA512_SCHEDULE_PAIR(j)                                                          \
  do {                                                                                       \
    const __m128i p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(w + (j)));            \
    const __m128i p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(w + (((j) + 2) & 15))); \
    const __m128i p4 = _mm_load_si128(reinterpret_cast<const __m128i*>(w + (((j) + 8) & 15))); \
    const __m128i p5 = _mm_load_si128(reinterpret_cast<const __m128i*>(w + (((j) + 10) & 15))); \
    const __m128i p7 = _mm_load_si128(reinterpret_cast<const __m128i*>(w + (((j) + 14) & 15))); \
    const __m128i w15 = middle_pair(p0, p1);                                                 \
    const __m128i w7 = middle_pair(p4, p5);                                                  \
    const __m128i s0 = _mm_xor_si128(_mm_xor_si128(rotr_pair(w15, 1), rotr_pair(w15, 8)),    \
                                     _mm_srli_epi64(w15, 7));                                \
    const __m128i s1 = _mm_xor_si128(_mm_xor_si128(rotr_pair(p7, 19), rotr_pair(p7, 61)),    \
                                     _mm_srli_epi64(p7, 6));                                 \
    _mm_store_si128(reinterpret_cast<__m128i*>(w + (j)),                                     \
                    _mm_add_epi64(_mm_add_epi64(p0, s0), _mm_add_epi64(w7, s1)));            \
  } while (0)
#else
#define ZRN_SHA512_SCHEDULE_PAIR(j)                                                       \
  do {                                                                                    \
    for (int k = (j); k < (j) + 2; ++k)                                                   \
      w[k] += small_sigma0(w[(k + 1) & 15]) + w[(k + 9) & 15] + small_sigma1(w[(k + 14) & 15]); \
  } while (0)
#endif

// Two rounds on window slots j, j + 1, then (but in the last sixteen rounds) the pair 16 words
// further on in their place.
#define ZRN_SHA512_TWO(a, b, c, d, e, f, g, h, j)                                    \
  do {                                                                               \
    ZRN_SHA512_ROUND(a, b, c, d, e, f, g, h, w[j] + kSha512K[base + (j)]);           \
    ZRN_SHA512_ROUND(h, a, b, c, d, e, f, g, w[(j) + 1] + kSha512K[base + (j) + 1]); \
    if (base < 64) ZRN_SHA512_SCHEDULE_PAIR(j);                                      \
  } while (0)

}  // namespace

void sha512_compress_portable(uint64_t state[8], const uint8_t* data, size_t count) {
  for (; count > 0; --count, data += 128) {
    alignas(16) uint64_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = load_be64(data + 8 * i);
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint64_t bc = b ^ c;
#pragma GCC unroll 5
    for (int base = 0; base < 80; base += 16) {
      ZRN_SHA512_TWO(a, b, c, d, e, f, g, h, 0);
      ZRN_SHA512_TWO(g, h, a, b, c, d, e, f, 2);
      ZRN_SHA512_TWO(e, f, g, h, a, b, c, d, 4);
      ZRN_SHA512_TWO(c, d, e, f, g, h, a, b, 6);
      ZRN_SHA512_TWO(a, b, c, d, e, f, g, h, 8);
      ZRN_SHA512_TWO(g, h, a, b, c, d, e, f, 10);
      ZRN_SHA512_TWO(e, f, g, h, a, b, c, d, 12);
      ZRN_SHA512_TWO(c, d, e, f, g, h, a, b, 14);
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

#undef ZRN_SHA512_TWO
#undef ZRN_SHA512_SCHEDULE_PAIR
#undef ZRN_SHA512_ROUND

}  // namespace detail

namespace {
// Function-local so that hashing from another file's static initialiser is still safe.
detail::Sha512Compress compress_fn() {
  static const detail::Sha512Compress fn = [] {
    const detail::Sha512Compress fast = detail::sha512_compress_accelerated();
    return fast ? fast : detail::sha512_compress_portable;
  }();
  return fn;
}

void compress(uint64_t state[8], const uint8_t* blocks, size_t count) {
  compress_fn()(state, blocks, count);
}
}  // namespace

void Sha512::reset() {
  static constexpr uint64_t kInit[8] = {
      0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
      0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
  std::memcpy(m_state, kInit, sizeof m_state);
  m_length = 0;
  m_used = 0;
}

void Sha512::update(const void* data, size_t size) {
  m_length += size;
  detail::md_update(m_buffer, m_used, data, size, [this](const uint8_t* blocks, size_t count) {
    compress(m_state, blocks, count);
  });
}

TSHA512Digest Sha512::final() {
  // The bit length fills the low 64 bits of the 128-bit length field; the high half stays 0.
  detail::md_finish_be<kBlockSize, 16>(m_buffer, m_used, m_length,
                                       [this](const uint8_t* blocks, size_t count) {
                                         compress(m_state, blocks, count);
                                       });
  TSHA512Digest digest;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) digest[8 * i + j] = uint8_t(m_state[i] >> (56 - 8 * j));
  }
  return digest;
}

TSHA512Digest SHA512(const uint8_t* data, size_t size) {
  Sha512 h;
  h.update(data, size);
  return h.final();
}

std::string SHA512RAW(std::string_view text) {
  const TSHA512Digest d = SHA512(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

std::string ZRNSHA512HEX(std::string_view text) { return ZRNHEXENC(SHA512RAW(text)); }

}  // namespace zrn
