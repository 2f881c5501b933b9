// scrypt. Every size is computed in size_t and checked before anything is allocated, and an
// allocation that fails gives the empty result instead of ending the process.
#include "crypto/scrypt.h"

#include <cstring>
#include <memory>
#include <new>

#include "crypto/hmac.h"
#include "crypto/secure.h"

namespace zrn {
namespace {

// Derives a key by stretching the password into p chunks, mixing each chunk through a large table,
// and using the mixed chunks as the salt of a final derivation. SCRYPTKDF drives this:
// SCRYPTPBKDF2 makes the chunks, SCRYPTROMIX fills and then revisits the table, and SCRYPTBLOCKMIX
// with SALSA208 does the mixing below it. The chunks are processed one after another and share the
// same scratch arrays, so memory use grows with N and r, while p mainly adds time.
inline std::uint32_t rotl(std::uint32_t a, int b) { return (a << b) | (a >> (32 - b)); }

inline std::uint32_t load_le(const unsigned char* p) {
  return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

inline void store_le(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Scratch words wiped on release: they hold values derived from the password.
struct Words {
  std::unique_ptr<std::uint32_t[]> p;
  std::size_t n;
  // A failed allocation leaves p null instead of throwing, so the owner must test p before using
  // the words.
  explicit Words(std::size_t count) : p(new (std::nothrow) std::uint32_t[count]), n(count) {}
  ~Words() {
    if (p) secure_wipe(p.get(), n * sizeof(std::uint32_t));
  }
};

}  // namespace

void SALSA208(std::uint32_t b[16]) {
  std::uint32_t x[16];
  std::memcpy(x, b, sizeof x);
  // Each pass does two rounds, first over the columns and then over the rows, which makes 8 rounds
  // in 4 passes. Statements within a quarter-round use the result just before them, so their order
  // matters.
  for (int i = 0; i < 8; i += 2) {
    x[4] ^= rotl(x[0] + x[12], 7);
    x[8] ^= rotl(x[4] + x[0], 9);
    x[12] ^= rotl(x[8] + x[4], 13);
    x[0] ^= rotl(x[12] + x[8], 18);
    x[9] ^= rotl(x[5] + x[1], 7);
    x[13] ^= rotl(x[9] + x[5], 9);
    x[1] ^= rotl(x[13] + x[9], 13);
    x[5] ^= rotl(x[1] + x[13], 18);
    x[14] ^= rotl(x[10] + x[6], 7);
    x[2] ^= rotl(x[14] + x[10], 9);
    x[6] ^= rotl(x[2] + x[14], 13);
    x[10] ^= rotl(x[6] + x[2], 18);
    x[3] ^= rotl(x[15] + x[11], 7);
    x[7] ^= rotl(x[3] + x[15], 9);
    x[11] ^= rotl(x[7] + x[3], 13);
    x[15] ^= rotl(x[11] + x[7], 18);
    x[1] ^= rotl(x[0] + x[3], 7);
    x[2] ^= rotl(x[1] + x[0], 9);
    x[3] ^= rotl(x[2] + x[1], 13);
    x[0] ^= rotl(x[3] + x[2], 18);
    x[6] ^= rotl(x[5] + x[4], 7);
    x[7] ^= rotl(x[6] + x[5], 9);
    x[4] ^= rotl(x[7] + x[6], 13);
    x[5] ^= rotl(x[4] + x[7], 18);
    x[11] ^= rotl(x[10] + x[9], 7);
    x[8] ^= rotl(x[11] + x[10], 9);
    x[9] ^= rotl(x[8] + x[11], 13);
    x[10] ^= rotl(x[9] + x[8], 18);
    x[12] ^= rotl(x[15] + x[14], 7);
    x[13] ^= rotl(x[12] + x[15], 9);
    x[14] ^= rotl(x[13] + x[12], 13);
    x[15] ^= rotl(x[14] + x[13], 18);
  }
  // Adding the input back keeps the core from being undone by running the rounds in reverse.
  for (int i = 0; i < 16; ++i) b[i] += x[i];
}

void SCRYPTBLOCKMIX(const std::uint32_t* in, std::uint32_t* out, std::size_t r) {
  std::uint32_t t[16];
  // The chain starts from the last input block, so each output depends on it and on the blocks up
  // to its own.
  std::memcpy(t, in + (2 * r - 1) * 16, sizeof t);
  for (std::size_t i = 0; i < 2 * r; ++i) {
    for (int k = 0; k < 16; ++k) t[k] ^= in[i * 16 + k];
    SALSA208(t);
    // Even-numbered results first, then the odd-numbered ones.
    std::memcpy(out + (i / 2 + (i & 1) * r) * 16, t, sizeof t);
  }
}

void SCRYPTROMIX(std::uint32_t* x, std::size_t r, std::size_t N, std::uint32_t* v, std::uint32_t* t) {
  const std::size_t words = 32 * r;
  for (std::size_t i = 0; i < N; ++i) {
    // Entry i keeps the state before mixing step i. The table copy also serves as the input, since
    // x is the output and the two must not overlap.
    std::memcpy(v + i * words, x, words * sizeof *x);
    SCRYPTBLOCKMIX(v + i * words, x, r);
  }
  for (std::size_t i = 0; i < N; ++i) {
    // N is a power of two, so the mask is a modulo: with N = 32768 it keeps the low 15 bits. One
    // 32-bit word is enough because N comes from an int32_t.
    const std::size_t j = x[(2 * r - 1) * 16] & (N - 1);
    const std::uint32_t* vj = v + j * words;
    for (std::size_t k = 0; k < words; ++k) t[k] = x[k] ^ vj[k];
    SCRYPTBLOCKMIX(t, x, r);
  }
}

std::string SCRYPTPBKDF2(std::string_view password, std::string_view salt, std::size_t length) {
  const Hmac<Sha256> hmac(password);
  std::string out;
  out.reserve(length + 32);
  std::string block(salt);
  block.append(4, '\0');
  for (std::uint32_t i = 1; out.size() < length; ++i) {
    // The block number follows the salt in big-endian order and starts at 1. A length of 100 takes
    // four digests, 128 bytes, which are then cut to 100.
    for (int k = 0; k < 4; ++k) block[salt.size() + k] = static_cast<char>(i >> (24 - 8 * k));
    const auto d = hmac.mac(block);
    out.append(reinterpret_cast<const char*>(d.data()), d.size());
  }
  secure_wipe(block);
  out.resize(length);
  return out;
}

std::string SCRYPTKDF(std::string_view password, std::string_view salt, std::int32_t N, std::int32_t r,
                      std::int32_t p, std::int32_t length) {
  if (N <= 1 || (N & (N - 1)) != 0 || r <= 0 || p <= 0 || length <= 0) return {};
  const std::size_t n = static_cast<std::size_t>(N), rr = static_cast<std::size_t>(r),
                    pp = static_cast<std::size_t>(p);
  const std::size_t block_bytes = 128 * rr;  // r < 2^31, so no overflow in 64 bits
  if (pp * block_bytes >= (std::size_t{1} << 32)) return {};
  // Dividing avoids an overflow in the product. N = 32768 and r = 8 need 32768 * 1024 bytes, 32
  // MiB, well under the limit.
  if (block_bytes > kScryptMaxMemory / n) return {};
  try {
    std::string b = SCRYPTPBKDF2(password, salt, pp * block_bytes);
    Words x(32 * rr), t(32 * rr), v(n * 32 * rr);
    if (!x.p || !t.p || !v.p) {
      secure_wipe(b);
      return {};
    }
    auto* bytes = reinterpret_cast<unsigned char*>(b.data());
    for (std::size_t i = 0; i < pp; ++i) {
      unsigned char* chunk = bytes + i * block_bytes;
      // Words are little-endian in the byte string whatever the host's order, so the same inputs
      // give the same key everywhere.
      for (std::size_t k = 0; k < 32 * rr; ++k) x.p[k] = load_le(chunk + 4 * k);
      SCRYPTROMIX(x.p.get(), rr, n, v.p.get(), t.p.get());
      for (std::size_t k = 0; k < 32 * rr; ++k) store_le(chunk + 4 * k, x.p[k]);
    }
    std::string out = SCRYPTPBKDF2(password, b, static_cast<std::size_t>(length));
    secure_wipe(b);
    return out;
  } catch (const std::bad_alloc&) {
    // The word arrays report failure through null pointers; this catches the strings, which throw.
    return {};
  }
}

}  // namespace zrn
