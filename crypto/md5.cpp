// MD5 with the caller-owned context: a partial block waits in the buffer, whole blocks are
// hashed straight from the input.
#include "crypto/md5.h"

#include <algorithm>
#include <cstring>

#include "crypto/encoding.h"

namespace zrn {
namespace {

// Computes MD5 over input that may arrive in pieces. MD5INIT must come first; MD5UPDATE then
// counts the bits and passes each full 64-byte block to transform, and MD5FINAL sends its padding
// through MD5UPDATE as well. A context needs MD5INIT again after MD5FINAL.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};
// The row is the round, the column the step modulo 4: step 17 takes row 1, column 1, a shift of 9.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    // Words are assembled low byte first, whatever the host's byte order or the block's alignment.
    x[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) |
           (uint32_t(block[4 * i + 2]) << 16) | (uint32_t(block[4 * i + 3]) << 24);
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int k;
    switch (round) {
      case 0: f = (b & c) | (~b & d); k = i; break;
      case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) & 15; break;
      case 2: f = b ^ c ^ d; k = (3 * i + 5) & 15; break;
      default: f = c ^ (b | ~d); k = (7 * i) & 15; break;
    }
    const uint32_t next = b + rotl(a + f + x[k] + kT[i], kShift[round][i & 3]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void MD5INIT(MD5Context& context) {
  context.State[0] = 0x67452301;
  context.State[1] = 0xefcdab89;
  context.State[2] = 0x98badcfe;
  context.State[3] = 0x10325476;
  context.Count[0] = 0;
  context.Count[1] = 0;
  std::memset(context.Buffer, 0, sizeof context.Buffer);
}

void MD5UPDATE(MD5Context& context, const void* data, uint32_t count) {
  const uint8_t* input = static_cast<const uint8_t*>(data);
  uint32_t index = (context.Count[0] >> 3) & 63;
  const uint32_t old_low = context.Count[0];
  context.Count[0] += count << 3;
  // A smaller sum means the low word wrapped. The three bits that count << 3 loses are added
  // through count >> 29: a count of 2^29 adds 0 to the low word and 1 to the high one.
  if (context.Count[0] < old_low) ++context.Count[1];
  context.Count[1] += count >> 29;

  const uint32_t part = 64 - index;
  uint32_t i = 0;
  // With 60 bytes waiting and 70 arriving, 4 complete the buffer, 64 are hashed from the input and
  // the last 2 are stored for later.
  if (count >= part) {
    std::memcpy(context.Buffer + index, input, part);
    transform(context.State, context.Buffer);
    for (i = part; i + 63 < count; i += 64) transform(context.State, input + i);
    index = 0;
  }
  std::memcpy(context.Buffer + index, input + i, count - i);
}

void MD5FINAL(MD5Context& context, MD5Digest& digest) {
  uint8_t bits[8];
  // The length has to be saved before padding, because MD5UPDATE counts the padding too.
  for (int i = 0; i < 4; ++i) {
    bits[i] = uint8_t(context.Count[0] >> (8 * i));
    bits[4 + i] = uint8_t(context.Count[1] >> (8 * i));
  }
  const uint32_t index = (context.Count[0] >> 3) & 63;
  // Padding ends 8 bytes short of a block, leaving room for the length: index 55 needs 1 byte,
  // index 56 needs 64, the most kPadding must supply.
  const uint32_t pad_len = index < 56 ? 56 - index : 120 - index;
  static const uint8_t kPadding[64] = {0x80};
  MD5UPDATE(context, kPadding, pad_len);
  MD5UPDATE(context, bits, 8);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(context.State[i] >> (8 * j));
  }
  std::memset(&context, 0, sizeof context);
}

MD5Digest MD5STRING(std::string_view text) {
  MD5Context context;
  MD5INIT(context);
  // The count argument is 32-bit; feed longer texts in pieces.
  size_t done = 0;
  while (done < text.size()) {
    // A piece of at most 2^30 bytes fits the 32-bit count. Empty text skips the loop and still
    // gets a valid digest from the padding alone.
    const size_t piece = std::min<size_t>(text.size() - done, 1u << 30);
    MD5UPDATE(context, text.data() + done, uint32_t(piece));
    done += piece;
  }
  MD5Digest digest;
  MD5FINAL(context, digest);
  return digest;
}

std::string MD5PRINT(const MD5Digest& digest) {
  return ZRNHEXENC(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace zrn
