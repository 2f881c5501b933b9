// AES rounds on the AES-NI instructions, chosen at run time when the processor reports them.
// CTR and CBC decryption run eight blocks at once to fill the instruction pipeline.
#include "crypto/aes_backend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#define ZRN_AESNI __attribute__((target("aes,sse2")))

namespace zrn::aes_detail {
namespace {

using u8 = std::uint8_t;
using u64 = std::uint64_t;
constexpr int kBatch = 8;

ZRN_AESNI inline void load_enc(const u8* rk, __m128i k[15]) {
  for (int i = 0; i < 15; ++i) k[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rk + 16 * i));
}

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
    __m128i c[kBatch], p[kBatch];
    for (int j = 0; j < kBatch; ++j) {
      c[j] = loadu(in + 16 * j);
      p[j] = _mm_xor_si128(c[j], d[0]);
    }
    for (int r = 1; r < 14; ++r)
      for (int j = 0; j < kBatch; ++j) p[j] = _mm_aesdec_si128(p[j], d[r]);
    for (int j = 0; j < kBatch; ++j) {
      p[j] = _mm_aesdeclast_si128(p[j], d[14]);
      storeu(out + 16 * j, _mm_xor_si128(p[j], j == 0 ? prev : c[j - 1]));
    }
    prev = c[kBatch - 1];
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

ZRN_AESNI inline __m128i next_counter(u64& lo, u64& hi) {
  if (++lo == 0) ++hi;
  return _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo));
}

ZRN_AESNI void ctr(const u8* rk, u64& lo, u64& hi, const u8* in, u8* out, std::size_t len) {
  __m128i k[15];
  load_enc(rk, k);
  while (len >= 16 * kBatch) {
    __m128i s[kBatch];
    for (int j = 0; j < kBatch; ++j) s[j] = _mm_xor_si128(next_counter(lo, hi), k[0]);
    for (int r = 1; r < 14; ++r)
      for (int j = 0; j < kBatch; ++j) s[j] = _mm_aesenc_si128(s[j], k[r]);
    for (int j = 0; j < kBatch; ++j)
      storeu(out + 16 * j, _mm_xor_si128(_mm_aesenclast_si128(s[j], k[14]), loadu(in + 16 * j)));
    in += 16 * kBatch;
    out += 16 * kBatch;
    len -= 16 * kBatch;
  }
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
  wipe(k, sizeof k);
}

}  // namespace

const Backend* hardware_backend() {
  static const Backend backend{encrypt_block, decrypt_block, cbc_encrypt, cbc_decrypt, ctr};
  static const bool present = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
  return present ? &backend : nullptr;
}

}  // namespace zrn::aes_detail

#else

namespace zrn::aes_detail {
const Backend* hardware_backend() { return nullptr; }
}  // namespace zrn::aes_detail

#endif
