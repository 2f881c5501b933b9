// Portable AES rounds without any secret-indexed table: the S-box is computed as the GF(2^8)
// inverse (x^254, all 16 state bytes at once in a two-lane vector) followed by the affine map, so the
// running time does not depend on key or data.
#include <cstring>

#include "crypto/aes_backend.h"

namespace zrn::aes_detail {
namespace {

using u64 = std::uint64_t;
using u8 = std::uint8_t;

// The whole 16-byte state as two 64-bit lanes of a vector, so each step works on all 16 bytes
// at once (two SSE2 lanes where available, plain 64-bit words elsewhere).
typedef u64 v2 __attribute__((vector_size(16)));

constexpr u64 k01 = 0x0101010101010101ULL;

// Bytes holding 0 or 1 spread to 0x00 or 0xFF (m * 255 without a multiply).
inline v2 spread(v2 m) { return (m << 8) - m; }

inline v2 xtime(v2 a) {
  const v2 hi = (a >> 7) & k01;
  return ((a & 0x7f7f7f7f7f7f7f7fULL) << 1) ^ (hi << 4) ^ (hi << 3) ^ (hi << 1) ^ hi;  // hi * 0x1b
}

inline v2 gmul(v2 a, v2 b) {
  v2 r = {0, 0};
  for (int i = 0; i < 8; ++i) {
    r ^= a & spread((b >> i) & k01);
    a = xtime(a);
  }
  return r;
}

// Squaring is linear over GF(2): bit i of the input contributes x^(2i) mod the AES polynomial.
inline v2 gsq(v2 a) {
  constexpr u64 kSquares[8] = {0x01, 0x04, 0x10, 0x40, 0x1b, 0x6c, 0xab, 0x9a};
  v2 r = {0, 0};
  for (int i = 0; i < 8; ++i) r ^= spread((a >> i) & k01) & (kSquares[i] * k01);
  return r;
}

// x^254 is the multiplicative inverse (and maps 0 to 0).
inline v2 ginv(v2 x) {
  v2 x3 = gmul(gsq(x), x);
  v2 x15 = gmul(gsq(gsq(x3)), x3);
  v2 x63 = gmul(gsq(gsq(x15)), x3);
  v2 x127 = gmul(gsq(x63), x);
  return gsq(x127);
}

template <int k>
inline v2 rotl8(v2 a) {
  constexpr u64 hi = static_cast<u8>(0xff << k) * k01;
  constexpr u64 lo = static_cast<u8>(0xff >> (8 - k)) * k01;
  return ((a << k) & hi) | ((a >> (8 - k)) & lo);
}

inline v2 sbox(v2 x) {
  v2 b = ginv(x);
  return b ^ rotl8<1>(b) ^ rotl8<2>(b) ^ rotl8<3>(b) ^ rotl8<4>(b) ^ (0x63 * k01);
}

inline v2 inv_sbox(v2 y) { return ginv(rotl8<1>(y) ^ rotl8<3>(y) ^ rotl8<6>(y) ^ (0x05 * k01)); }

inline u8 xt(u8 b) { return static_cast<u8>((b << 1) ^ ((b >> 7) * 0x1b)); }

void sub_bytes(u8 s[16], bool inverse) {
  v2 a;
  std::memcpy(&a, s, 16);
  a = inverse ? inv_sbox(a) : sbox(a);
  std::memcpy(s, &a, 16);
}

void shift_rows(u8 s[16], bool inverse) {
  u8 t[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      int moved = r + 4 * ((c + r) & 3);
      if (inverse)
        t[moved] = s[r + 4 * c];
      else
        t[r + 4 * c] = s[moved];
    }
  std::memcpy(s, t, 16);
}

void mix_columns(u8 s[16]) {
  for (int c = 0; c < 16; c += 4) {
    u8 a0 = s[c], a1 = s[c + 1], a2 = s[c + 2], a3 = s[c + 3];
    u8 t = a0 ^ a1 ^ a2 ^ a3;
    s[c] = a0 ^ t ^ xt(a0 ^ a1);
    s[c + 1] = a1 ^ t ^ xt(a1 ^ a2);
    s[c + 2] = a2 ^ t ^ xt(a2 ^ a3);
    s[c + 3] = a3 ^ t ^ xt(a3 ^ a0);
  }
}

// InvMixColumns = MixColumns after multiplying by (04 x^2 + 05) per column.
void inv_mix_columns(u8 s[16]) {
  for (int c = 0; c < 16; c += 4) {
    u8 u = xt(xt(s[c] ^ s[c + 2]));
    u8 v = xt(xt(s[c + 1] ^ s[c + 3]));
    s[c] ^= u;
    s[c + 1] ^= v;
    s[c + 2] ^= u;
    s[c + 3] ^= v;
  }
  mix_columns(s);
}

inline void add_round_key(u8 s[16], const u8* rk) {
  for (int i = 0; i < 16; ++i) s[i] ^= rk[i];
}

void encrypt_block(const u8* rk, const u8* in, u8* out) {
  u8 s[16];
  std::memcpy(s, in, 16);
  add_round_key(s, rk);
  for (int round = 1; round <= 14; ++round) {
    sub_bytes(s, false);
    shift_rows(s, false);
    if (round != 14) mix_columns(s);
    add_round_key(s, rk + 16 * round);
  }
  std::memcpy(out, s, 16);
  wipe(s, sizeof s);
}

void decrypt_block(const u8* rk, const u8* in, u8* out) {
  u8 s[16];
  std::memcpy(s, in, 16);
  add_round_key(s, rk + 16 * 14);
  for (int round = 13; round >= 0; --round) {
    shift_rows(s, true);
    sub_bytes(s, true);
    add_round_key(s, rk + 16 * round);
    if (round != 0) inv_mix_columns(s);
  }
  std::memcpy(out, s, 16);
  wipe(s, sizeof s);
}

void cbc_encrypt(const u8* rk, u8* chain, const u8* in, u8* out, std::size_t blocks) {
  for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
    u8 t[16];
    for (int i = 0; i < 16; ++i) t[i] = in[i] ^ chain[i];
    encrypt_block(rk, t, chain);
    std::memcpy(out, chain, 16);
  }
}

void cbc_decrypt(const u8* rk, u8* chain, const u8* in, u8* out, std::size_t blocks) {
  for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
    u8 c[16], p[16];
    std::memcpy(c, in, 16);
    decrypt_block(rk, c, p);
    for (int i = 0; i < 16; ++i) out[i] = p[i] ^ chain[i];
    std::memcpy(chain, c, 16);
  }
}

void ctr(const u8* rk, u64& lo, u64& hi, const u8* in, u8* out, std::size_t len) {
  u8 counter[16], stream[16];
  while (len > 0) {
    if (++lo == 0) ++hi;
    for (int i = 0; i < 8; ++i) {
      counter[i] = static_cast<u8>(lo >> (8 * i));
      counter[8 + i] = static_cast<u8>(hi >> (8 * i));
    }
    encrypt_block(rk, counter, stream);
    std::size_t n = len < 16 ? len : 16;
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] ^ stream[i];
    in += n;
    out += n;
    len -= n;
  }
  wipe(stream, sizeof stream);
}

}  // namespace

void expand_key(const u8 key[32], u8 rk[kRoundKeyBytes]) {
  std::memcpy(rk, key, 32);
  u8 rcon = 0x01;
  for (int i = 8; i < 60; ++i) {
    u8 t[4];
    std::memcpy(t, rk + 4 * (i - 1), 4);
    if (i % 8 == 0 || i % 8 == 4) {
      if (i % 8 == 0) {
        u8 first = t[0];
        t[0] = t[1];
        t[1] = t[2];
        t[2] = t[3];
        t[3] = first;
      }
      v2 w = {0, 0};
      std::memcpy(&w, t, 4);
      w = sbox(w);
      std::memcpy(t, &w, 4);
      if (i % 8 == 0) {
        t[0] ^= rcon;
        rcon = xt(rcon);
      }
    }
    for (int j = 0; j < 4; ++j) rk[4 * i + j] = rk[4 * (i - 8) + j] ^ t[j];
  }
}

const Backend& portable_backend() {
  static const Backend backend{encrypt_block, decrypt_block, cbc_encrypt, cbc_decrypt, ctr};
  return backend;
}

void wipe(void* p, std::size_t n) {
  volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
  while (n--) *v++ = 0;
}

}  // namespace zrn::aes_detail
