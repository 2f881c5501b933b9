// Ed25519 arithmetic: field elements mod 2^255-19 as sixteen 16-bit limbs in signed 64-bit
// integers (2^256 = 38 folds the carries), points in extended coordinates, a constant-time
// ladder over all 256 scalar bits, and reduction mod L on 64 signed byte limbs.
#include "crypto/ed25519.h"

#include <cstring>

#include "crypto/secure.h"

namespace zrn {
namespace {

using Fe = int64_t[16];
// The affine point is (x/z, y/z); t = xy/z is kept alongside because the addition formula needs
// it.
struct Point {
  Fe x, y, z, t;
};

// The group order L, little-endian. Its top byte 0x10 is 2^252 and bytes 16 to 30 are zero, which
// mod_l relies on.
constexpr uint8_t kL[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                            0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                            0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};

void fe_set(Fe out, int64_t v) {
  std::memset(out, 0, sizeof(Fe));
  out[0] = v;
}
void fe_copy(Fe out, const Fe a) { std::memcpy(out, a, sizeof(Fe)); }

// One pass brings each limb to 0..65535 and hands the excess upward; the top limb's excess returns
// to limb 0 times 38. The shift rounds down, so negative limbs work too: -1 becomes 65535 with a
// carry of -1. Limb 0 can leave the range again at the end, so callers repeat the pass.
void carry(Fe o) {
  for (int i = 0; i < 16; ++i) {
    const int64_t c = o[i] >> 16;
    o[i] -= c * 65536;
    if (i < 15) {
      o[i + 1] += c;
    } else {
      o[0] += 38 * c;
    }
  }
}

// Swaps p and q when bit is 1, without a branch.
void fe_cswap(Fe p, Fe q, int64_t bit) {
  // bit must be 0 or 1: the mask is then all zeros or all ones.
  const int64_t mask = -bit;
  for (int i = 0; i < 16; ++i) {
    const int64_t t = mask & (p[i] ^ q[i]);
    p[i] ^= t;
    q[i] ^= t;
  }
}

// Canonical 32-byte little-endian form (fully reduced mod p).
void fe_pack(uint8_t out[32], const Fe n) {
  Fe t, m;
  fe_copy(t, n);
  carry(t);
  carry(t);
  carry(t);
  // After the carries the value is below 2^256 = 2p + 38, so subtracting p at most twice reduces
  // it fully. Each pass computes m = t - p and keeps m only if there was no final borrow; t = p,
  // for instance, becomes 0.
  for (int j = 0; j < 2; ++j) {
    m[0] = t[0] - 0xffed;
    for (int i = 1; i < 15; ++i) {
      m[i] = t[i] - 0xffff - ((m[i - 1] >> 16) & 1);
      m[i - 1] &= 0xffff;
    }
    m[15] = t[15] - 0x7fff - ((m[14] >> 16) & 1);
    const int64_t borrow = (m[15] >> 16) & 1;
    m[14] &= 0xffff;
    fe_cswap(t, m, 1 - borrow);
  }
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = uint8_t(t[i] & 0xff);
    out[2 * i + 1] = uint8_t(t[i] >> 8);
  }
}

void fe_unpack(Fe o, const uint8_t n[32]) {
  for (int i = 0; i < 16; ++i) o[i] = n[2 * i] + (int64_t(n[2 * i + 1]) << 8);
  // Drops bit 255, which holds the sign of x in an encoded point.
  o[15] &= 0x7fff;
}

// One field element has many limb forms, so the packed forms are compared, not the limbs.
bool fe_equal(const Fe a, const Fe b) {
  uint8_t pa[32], pb[32];
  fe_pack(pa, a);
  fe_pack(pb, b);
  return ct_equal(pa, pb, 32);
}

int fe_parity(const Fe a) {
  uint8_t d[32];
  fe_pack(d, a);
  return d[0] & 1;
}

// No carry here or in fe_sub: limbs may grow or turn negative, and the next fe_mul has room to
// absorb that.
void fe_add(Fe o, const Fe a, const Fe b) {
  for (int i = 0; i < 16; ++i) o[i] = a[i] + b[i];
}
void fe_sub(Fe o, const Fe a, const Fe b) {
  for (int i = 0; i < 16; ++i) o[i] = a[i] - b[i];
}

void fe_mul(Fe o, const Fe a, const Fe b) {
  int64_t t[31] = {};
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) t[i + j] += a[i] * b[j];
  }
  // Limb i + 16 weighs 2^256 times limb i, so it folds down times 38. The product has 31 limbs,
  // leaving limb 15 without a partner. Summing in t lets o be the same array as a or b.
  for (int i = 0; i < 15; ++i) t[i] += 38 * t[i + 16];
  for (int i = 0; i < 16; ++i) o[i] = t[i];
  carry(o);
  carry(o);
}
void fe_sq(Fe o, const Fe a) { fe_mul(o, a, a); }

// a^(p-2)
void fe_invert(Fe o, const Fe in) {
  Fe c;
  fe_copy(c, in);
  for (int a = 253; a >= 0; --a) {
    fe_sq(c, c);
    // p - 2 = 2^255 - 21 has every bit set except 2 and 4. The copy into c already covers bit 254.
    // Zero gives zero.
    if (a != 2 && a != 4) fe_mul(c, c, in);
  }
  fe_copy(o, c);
}

// a^((p-5)/8)
void fe_pow2523(Fe o, const Fe in) {
  Fe c;
  fe_copy(c, in);
  for (int a = 250; a >= 0; --a) {
    fe_sq(c, c);
    // The exponent is 2^252 - 3, whose only clear bit is bit 1; c starts at bit 251.
    if (a != 1) fe_mul(c, c, in);
  }
  fe_copy(o, c);
}

struct Constants {
  Fe d, d2, sqrtm1;
  Point base;
};

bool decode_point(Point& r, const uint8_t p[32], bool negate, const Constants& k);

// The curve constants follow from their definitions: d = -121665/121666, sqrt(-1) =
// 2^((p-1)/4), and the base point from its encoding (y = 4/5, x even).
const Constants& constants() {
  static const Constants k = [] {
    Constants c{};
    Fe num, den, inv;
    fe_set(num, -121665);
    fe_set(den, 121666);
    fe_invert(inv, den);
    fe_mul(c.d, num, inv);
    fe_add(c.d2, c.d, c.d);
    carry(c.d2);
    // sqrt(-1) = 2^((p-1)/4); (p-1)/4 = 2^253 - 5: square-and-multiply over its bits.
    Fe two, acc;
    fe_set(two, 2);
    fe_set(acc, 1);
    for (int bit = 252; bit >= 0; --bit) {
      fe_sq(acc, acc);
      // 2^253 - 5 = 1...1011 (253 bits): every bit set except bit 2.
      if (bit != 2) fe_mul(acc, acc, two);
    }
    fe_copy(c.sqrtm1, acc);
    uint8_t enc[32];
    enc[0] = 0x58;
    std::memset(enc + 1, 0x66, 31);
    // d and sqrtm1 must be ready by now. The unfinished c is passed in because calling constants()
    // here would re-enter its own static initialisation.
    decode_point(c.base, enc, false, c);
    return c;
  }();
  return k;
}

// This formula also holds for equal points and the neutral point, so the ladder needs no special
// cases. Both inputs are fully read before p is written, which allows point_add(p, p).
void point_add(Point& p, const Point& q) {
  const Constants& k = constants();
  Fe a, b, c, d, t, e, f, g, h;
  fe_sub(a, p.y, p.x);
  fe_sub(t, q.y, q.x);
  fe_mul(a, a, t);
  fe_add(b, p.x, p.y);
  fe_add(t, q.x, q.y);
  fe_mul(b, b, t);
  fe_mul(c, p.t, q.t);
  fe_mul(c, c, k.d2);
  fe_mul(d, p.z, q.z);
  fe_add(d, d, d);
  fe_sub(e, b, a);
  fe_sub(f, d, c);
  fe_add(g, d, c);
  fe_add(h, b, a);
  fe_mul(p.x, e, f);
  fe_mul(p.y, h, g);
  fe_mul(p.z, g, f);
  fe_mul(p.t, e, h);
}

void point_cswap(Point& p, Point& q, int64_t bit) {
  fe_cswap(p.x, q.x, bit);
  fe_cswap(p.y, q.y, bit);
  fe_cswap(p.z, q.z, bit);
  fe_cswap(p.t, q.t, bit);
}

void point_encode(uint8_t out[32], const Point& p) {
  Fe zi, tx, ty;
  fe_invert(zi, p.z);
  fe_mul(tx, p.x, zi);
  fe_mul(ty, p.y, zi);
  fe_pack(out, ty);
  out[31] ^= uint8_t(fe_parity(tx) << 7);
}

// p = [s]q; q is clobbered.
void scalar_mult(Point& p, Point& q, const uint8_t s[32]) {
  fe_set(p.x, 0);
  fe_set(p.y, 1);
  fe_set(p.z, 1);
  fe_set(p.t, 0);
  // Keeps q - p equal to the original point. With p = [n] and q = [n+1], a 0 bit gives [2n] and
  // [2n+1], a 1 bit [2n+1] and [2n+2]. For s = 2 the pair goes (0,1), (1,2), (2,3). Both bit
  // values cost the same operations.
  for (int i = 255; i >= 0; --i) {
    const int64_t bit = (s[i / 8] >> (i & 7)) & 1;
    point_cswap(p, q, bit);
    point_add(q, p);
    point_add(p, p);
    point_cswap(p, q, bit);
  }
}

void scalar_base(Point& p, const uint8_t s[32]) {
  Point q = constants().base;
  scalar_mult(p, q, s);
}

bool decode_point(Point& r, const uint8_t p[32], bool negate, const Constants& k) {
  Fe num, den, den2, den4, den6, t, chk, one;
  fe_set(one, 1);
  fe_set(r.z, 1);
  fe_unpack(r.y, p);
  fe_sq(num, r.y);
  fe_mul(den, num, k.d);
  fe_sub(num, num, one);  // y^2 - 1
  fe_add(den, one, den);  // d y^2 + 1
  fe_sq(den2, den);
  fe_sq(den4, den2);
  fe_mul(den6, den4, den2);
  // The candidate root of num/den is num den^3 (num den^7)^((p-5)/8), which avoids a separate
  // inversion. Its square may be off by a factor of -1, mended below with sqrt(-1); if that fails
  // too, no x exists for this y.
  fe_mul(t, den6, num);
  fe_mul(t, t, den);
  fe_pow2523(t, t);
  fe_mul(t, t, num);
  fe_mul(t, t, den);
  fe_mul(t, t, den);
  fe_mul(r.x, t, den);
  fe_sq(chk, r.x);
  fe_mul(chk, chk, den);
  if (!fe_equal(chk, num)) fe_mul(r.x, r.x, k.sqrtm1);
  fe_sq(chk, r.x);
  fe_mul(chk, chk, den);
  if (!fe_equal(chk, num)) return false;
  // x = 0 keeps its value whatever the sign bit says.
  const bool want_odd = (p[31] >> 7) != 0;
  const bool is_odd = fe_parity(r.x) != 0;
  // negate reverses the choice of sign, so r becomes the negative of the encoded point.
  if ((is_odd != want_odd) != negate) {
    Fe zero;
    fe_set(zero, 0);
    fe_sub(r.x, zero, r.x);
  }
  fe_mul(r.t, r.x, r.y);
  return true;
}

void mod_l(uint8_t r[32], int64_t x[64]) {
  // Clears bytes 63 down to 32 by subtracting 16 x[i] L, shifted so that its top term cancels x[i]
  // exactly. Adding 128 before the shift keeps the remaining limbs in -128..127.
  for (int i = 63; i >= 32; --i) {
    int64_t c = 0;
    int j;
    for (j = i - 32; j < i - 12; ++j) {
      x[j] += c - 16 * x[i] * kL[j - (i - 32)];
      c = (x[j] + 128) >> 8;
      x[j] -= c * 256;
    }
    x[j] += c;
    x[i] = 0;
  }
  int64_t c = 0;
  for (int j = 0; j < 32; ++j) {
    // x[31] >> 4 estimates how many times L still fits. If the result falls below zero, the final
    // c is -1 and the next loop adds L back.
    x[j] += c - (x[31] >> 4) * kL[j];
    c = x[j] >> 8;
    x[j] &= 255;
  }
  for (int j = 0; j < 32; ++j) x[j] -= c * kL[j];
  for (int i = 0; i < 32; ++i) {
    x[i + 1] += x[i] >> 8;
    r[i] = uint8_t(x[i] & 255);
  }
}

// Reduces a 64-byte digest mod L into its first 32 bytes.
void reduce(uint8_t r[64]) {
  int64_t x[64];
  for (int i = 0; i < 64; ++i) x[i] = r[i];
  std::memset(r, 0, 64);
  mod_l(r, x);
  secure_wipe(x, sizeof x);
}

// Makes the scalar a multiple of 8, clears bit 255 and sets bit 254.
void clamp(uint8_t a[32]) {
  a[0] &= 248;
  a[31] &= 127;
  a[31] |= 64;
}

bool scalar_below_l(const uint8_t s[32]) {
  for (int i = 31; i >= 0; --i) {
    if (s[i] < kL[i]) return true;
    if (s[i] > kL[i]) return false;
  }
  return false;
}

}  // namespace

void ED25519KEYPAIRFROMSEED(const TEdSeed& seed, TEdPublic& public_key, TEdSecret& secret_key) {
  TSHA512Digest h = SHA512(seed.data(), seed.size());
  clamp(h.data());
  Point a;
  scalar_base(a, h.data());
  point_encode(public_key.data(), a);
  std::memcpy(secret_key.data(), seed.data(), 32);
  std::memcpy(secret_key.data() + 32, public_key.data(), 32);
  secure_wipe(h.data(), h.size());
  secure_wipe(&a, sizeof a);
}

TEdSig ED25519SIGNDETACHED(std::string_view message, const TEdSecret& secret_key) {
  TSHA512Digest d = SHA512(secret_key.data(), 32);
  clamp(d.data());

  // Two signatures of one message under one seed but different stored public halves share r
  // and so give away the secret scalar. A secret key whose second half is not its seed's
  // public key therefore signs nothing: the answer is the all-zero signature, which no key
  // accepts.
  Point a;
  scalar_base(a, d.data());
  uint8_t own_public[32];
  point_encode(own_public, a);
  secure_wipe(&a, sizeof a);
  if (!ct_equal(own_public, secret_key.data() + 32, 32)) {
    secure_wipe(d.data(), d.size());
    return TEdSig{};
  }

  // The nonce comes from the digest's second half and the message, so signing needs no random
  // source and repeats exactly.
  Sha512 hr;
  hr.update(d.data() + 32, 32);
  hr.update(message);
  TSHA512Digest r = hr.final();
  reduce(r.data());

  TEdSig sig{};
  Point rp;
  scalar_base(rp, r.data());
  point_encode(sig.data(), rp);

  Sha512 hk;
  hk.update(sig.data(), 32);
  hk.update(secret_key.data() + 32, 32);
  hk.update(message);
  TSHA512Digest k = hk.final();
  reduce(k.data());

  int64_t x[64] = {};
  for (int i = 0; i < 32; ++i) x[i] = r[i];
  for (int i = 0; i < 32; ++i) {
    // Adds k times the clamped scalar to r as byte products, leaving carries to mod_l; this gives
    // S = r + k a mod L.
    for (int j = 0; j < 32; ++j) x[i + j] += int64_t(k[i]) * d[j];
  }
  mod_l(sig.data() + 32, x);

  secure_wipe(d.data(), d.size());
  secure_wipe(r.data(), r.size());
  secure_wipe(x, sizeof x);
  secure_wipe(&rp, sizeof rp);
  secure_wipe(&hr, sizeof hr);
  return sig;
}

bool ED25519VERIFYDETACHED(std::string_view message, const TEdSig& signature,
                           const TEdPublic& public_key) {
  Point neg_a;
  if (!decode_point(neg_a, public_key.data(), true, constants())) return false;
  if (!scalar_below_l(signature.data() + 32)) return false;

  Sha512 hk;
  hk.update(signature.data(), 32);
  hk.update(public_key.data(), 32);
  hk.update(message);
  TSHA512Digest k = hk.final();
  reduce(k.data());

  Point p, q;
  // Computes [S]B - [k]A, which must encode to the signature's first 32 bytes. neg_a is used up by
  // the ladder.
  scalar_mult(p, neg_a, k.data());
  scalar_base(q, signature.data() + 32);
  point_add(p, q);
  uint8_t check[32];
  point_encode(check, p);
  return ct_equal(check, signature.data(), 32);
}

}  // namespace zrn
