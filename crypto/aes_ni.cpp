// AES rounds on the AES-NI instructions, chosen at run time when the processor reports them.
// CTR and CBC decryption run eight blocks at once to fill the instruction pipeline.
#include "crypto/aes_backend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

// The attribute turns on AES and SSE2 for the marked functions alone, so the rest of the program
// can target a plainer processor. Running them without AES instructions faults, which is why
// hardware_backend() checks the processor before handing them out.
#define ZRN_AESNI __attribute__((target("aes,sse2")))

namespace zrn::aes_detail {
namespace {

using u8 = std::uint8_t;
using u64 = std::uint64_t;
// The batch loops write out eight blocks by hand, so changing this number alone would move the
// pointers by more or less than was processed.
constexpr int kBatch = 8;

ZRN_AESNI inline void load_enc(const u8* rk, __m128i k[15]) {
  for (int i = 0; i < 15; ++i) k[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 16 * i));
}

// Builds the schedule for the equivalent inverse cipher: encryption keys in reverse order, the 13
// inner ones passed through InvMixColumns. The outer two stay as they are because no column mixing
// touches them. For example, d[1] comes from key 13 at rk + 208.
ZRN_AESNI inline void load_dec(const u8* rk, __m128i d[15]) {
  d[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 16 * 14));
  for (int i = 1; i < 14; ++i)
    d[i] = _mm_aesimc_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 16 * (14 - i))));
  d[14] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rk));
}

ZRN_AESNI inline __m128i enc1(const __m128i k[15], __m128i b) {
  b = _mm_xor_si128(b, k[0]);
  for (int r = 1; r < 14; ++r) b = _mm_aesenc_si128(b, k[r]);
  return _mm_aesenclast_si128(b, k[14]);
}

// Needs keys from load_dec: aesdec mixes columns before it adds the key, so plain encryption keys
// would give wrong output.
ZRN_AESNI inline __m128i dec1(const __m128i d[15], __m128i b) {
  b = _mm_xor_si128(b, d[0]);
  for (int r = 1; r < 14; ++r) b = _mm_aesdec_si128(b, d[r]);
  return _mm_aesdeclast_si128(b, d[14]);
}

ZRN_AESNI inline __m128i loadu(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
ZRN_AESNI inline void storeu(u8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

ZRN_AESNI void encrypt_block(const u8* rk, const u8* in, u8* out) {
  __m128i k[15];
  load_enc(rk, k);
  storeu(out, enc1(k, loadu(in)));
  wipe(k, sizeof k);
}

ZRN_AESNI void decrypt_block(const u8* rk, const u8* in, u8* out) {
  __m128i d[15];
  load_dec(rk, d);
  storeu(out, dec1(d, loadu(in)));
  wipe(d, sizeof d);
}

// Each block needs the ciphertext before it, so nothing here can run in parallel. chain holds the
// IV on entry and the last ciphertext on return, so a message can be split over calls; zero blocks
// leave it unchanged.
ZRN_AESNI void cbc_encrypt(const u8* rk, u8* chain, const u8* in, u8* out, std::size_t blocks) {
  __m128i k[15];
  load_enc(rk, k);
  __m128i c = loadu(chain);
  for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
    c = enc1(k, _mm_xor_si128(c, loadu(in)));
    storeu(out, c);
  }
  storeu(chain, c);
  wipe(k, sizeof k);
}

ZRN_AESNI void cbc_decrypt(const u8* rk, u8* chain, const u8* in, u8* out, std::size_t blocks) {
  __m128i d[15];
  load_dec(rk, d);
  __m128i prev = loadu(chain);
  while (blocks >= kBatch) {
    // All eight ciphertexts are loaded before the first store, so out may equal in. They stay in
    // use below, since each plaintext is XORed with the ciphertext before it.
    __m128i c0 = loadu(in), c1 = loadu(in + 16), c2 = loadu(in + 32), c3 = loadu(in + 48);
    __m128i c4 = loadu(in + 64), c5 = loadu(in + 80), c6 = loadu(in + 96), c7 = loadu(in + 112);
    __m128i p0 = _mm_xor_si128(c0, d[0]), p1 = _mm_xor_si128(c1, d[0]), p2 = _mm_xor_si128(c2, d[0]),
            p3 = _mm_xor_si128(c3, d[0]), p4 = _mm_xor_si128(c4, d[0]), p5 = _mm_xor_si128(c5, d[0]),
            p6 = _mm_xor_si128(c6, d[0]), p7 = _mm_xor_si128(c7, d[0]);
    for (int r = 1; r < 14; ++r) {
      const __m128i k = d[r];
      p0 = _mm_aesdec_si128(p0, k);
      p1 = _mm_aesdec_si128(p1, k);
      p2 = _mm_aesdec_si128(p2, k);
      p3 = _mm_aesdec_si128(p3, k);
      p4 = _mm_aesdec_si128(p4, k);
      p5 = _mm_aesdec_si128(p5, k);
      p6 = _mm_aesdec_si128(p6, k);
      p7 = _mm_aesdec_si128(p7, k);
    }
    const __m128i last = d[14];
    storeu(out, _mm_xor_si128(_mm_aesdeclast_si128(p0, last), prev));
    storeu(out + 16, _mm_xor_si128(_mm_aesdeclast_si128(p1, last), c0));
    storeu(out + 32, _mm_xor_si128(_mm_aesdeclast_si128(p2, last), c1));
    storeu(out + 48, _mm_xor_si128(_mm_aesdeclast_si128(p3, last), c2));
    storeu(out + 64, _mm_xor_si128(_mm_aesdeclast_si128(p4, last), c3));
    storeu(out + 80, _mm_xor_si128(_mm_aesdeclast_si128(p5, last), c4));
    storeu(out + 96, _mm_xor_si128(_mm_aesdeclast_si128(p6, last), c5));
    storeu(out + 112, _mm_xor_si128(_mm_aesdeclast_si128(p7, last), c6));
    // Carries the chain into the next batch or the single-block loop: 19 blocks take two batches
    // and three single steps.
    prev = c7;
    in += 16 * kBatch;
    out += 16 * kBatch;
    blocks -= kBatch;
  }
  for (; blocks > 0; --blocks, in += 16, out += 16) {
    __m128i c = loadu(in);
    storeu(out, _mm_xor_si128(dec1(d, c), prev));
    prev = c;
  }
  storeu(chain, prev);
  wipe(d, sizeof d);
}

// Steps a 128-bit counter, carrying into hi when lo wraps to 0. The step comes before the use, so
// a call's first keystream block encrypts the stored value plus one. lo fills bytes 0 to 7, so the
// block is little-endian.
ZRN_AESNI inline __m128i next_counter(u64& lo, u64& hi) {
  if (++lo == 0) ++hi;
  return _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo));
}

ZRN_AESNI void ctr(const u8* rk, u64& lo_ref, u64& hi_ref, const u8* in, u8* out, std::size_t len) {
  __m128i k[15];
  load_enc(rk, k);
  u64 lo = lo_ref, hi = hi_ref;  // locals, so the counter stays in registers
  while (len >= 16 * kBatch) {
    const __m128i k0 = k[0];
    // Initialisers in one declaration run in order, so s0 gets the lowest counter and s7 the
    // highest, matching the output order.
    __m128i s0 = _mm_xor_si128(next_counter(lo, hi), k0), s1 = _mm_xor_si128(next_counter(lo, hi), k0),
            s2 = _mm_xor_si128(next_counter(lo, hi), k0), s3 = _mm_xor_si128(next_counter(lo, hi), k0),
            s4 = _mm_xor_si128(next_counter(lo, hi), k0), s5 = _mm_xor_si128(next_counter(lo, hi), k0),
            s6 = _mm_xor_si128(next_counter(lo, hi), k0), s7 = _mm_xor_si128(next_counter(lo, hi), k0);
    for (int r = 1; r < 14; ++r) {
      const __m128i kr = k[r];
      s0 = _mm_aesenc_si128(s0, kr);
      s1 = _mm_aesenc_si128(s1, kr);
      s2 = _mm_aesenc_si128(s2, kr);
      s3 = _mm_aesenc_si128(s3, kr);
      s4 = _mm_aesenc_si128(s4, kr);
      s5 = _mm_aesenc_si128(s5, kr);
      s6 = _mm_aesenc_si128(s6, kr);
      s7 = _mm_aesenc_si128(s7, kr);
    }
    const __m128i last = k[14];
    storeu(out, _mm_xor_si128(_mm_aesenclast_si128(s0, last), loadu(in)));
    storeu(out + 16, _mm_xor_si128(_mm_aesenclast_si128(s1, last), loadu(in + 16)));
    storeu(out + 32, _mm_xor_si128(_mm_aesenclast_si128(s2, last), loadu(in + 32)));
    storeu(out + 48, _mm_xor_si128(_mm_aesenclast_si128(s3, last), loadu(in + 48)));
    storeu(out + 64, _mm_xor_si128(_mm_aesenclast_si128(s4, last), loadu(in + 64)));
    storeu(out + 80, _mm_xor_si128(_mm_aesenclast_si128(s5, last), loadu(in + 80)));
    storeu(out + 96, _mm_xor_si128(_mm_aesenclast_si128(s6, last), loadu(in + 96)));
    storeu(out + 112, _mm_xor_si128(_mm_aesenclast_si128(s7, last), loadu(in + 112)));
    in += 16 * kBatch;
    out += 16 * kBatch;
    len -= 16 * kBatch;
  }
  // A short last block still uses a whole counter value and its spare keystream is dropped. 150
  // bytes take one batch, one full block and 6 bytes, moving the counter by 10. Split a stream
  // over calls only at multiples of 16 bytes.
  while (len > 0) {
    u8 stream[16];
    storeu(stream, enc1(k, next_counter(lo, hi)));
    std::size_t n = len < 16 ? len : 16;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] ^ stream[i];
    wipe(stream, sizeof stream);
    in += n;
    out += n;
    len -= n;
  }
  lo_ref = lo;
  hi_ref = hi;
  wipe(k, sizeof k);
}

}  // namespace

const Backend* hardware_backend() {
  static const Backend backend{encrypt_block, decrypt_block, cbc_encrypt, cbc_decrypt, ctr};
  // Tested once, on the first call. The table is static, so callers never free the pointer;
  // nullptr means these functions must not be used.
  static const bool present = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
  return present ? &backend : nullptr;
}

}  // namespace zrn::aes_detail

#else

namespace zrn::aes_detail {
const Backend* hardware_backend() { return nullptr; }
}  // namespace zrn::aes_detail

#endif
