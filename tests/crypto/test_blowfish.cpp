#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstring>
#include <random>
#include <string>

#include "crypto/blowfish.h"

namespace zrn {
namespace {

std::string random_bytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

void swap_halves(unsigned char* b) {
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  std::swap(b[4], b[7]);
  std::swap(b[5], b[6]);
}

// Reference: OpenSSL's Blowfish reads halves big-endian, so the little-endian reading is
// swap(E(swap(block))); CBC chaining is built around that.
std::string reference_cbc(bool encrypt, const std::string& key, const std::string& iv, const std::string& data,
                          bool little_endian) {
  BF_KEY k;
  BF_set_key(&k, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  std::string out;
  unsigned char chain[8];
  std::memcpy(chain, iv.data(), 8);
  for (std::size_t pos = 0; pos + 8 <= data.size(); pos += 8) {
    unsigned char in[8], t[8];
    std::memcpy(in, data.data() + pos, 8);
    if (encrypt)
      for (int i = 0; i < 8; ++i) in[i] ^= chain[i];
    if (little_endian) swap_halves(in);
    BF_ecb_encrypt(in, t, &k, encrypt ? BF_ENCRYPT : BF_DECRYPT);
    if (little_endian) swap_halves(t);
    if (encrypt) {
      std::memcpy(chain, t, 8);
    } else {
      for (int i = 0; i < 8; ++i) t[i] ^= chain[i];
      std::memcpy(chain, data.data() + pos, 8);
    }
    out.append(reinterpret_cast<char*>(t), 8);
  }
  return out;
}

// CBC with little-endian block halves, keys of 1 to 56 bytes, tails dropped; longer keys use
// their first 56 bytes.
TEST(BlowfishCbc, MatchesLittleEndianReference) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    const std::string key = random_bytes(rng, 1 + rng() % 56), iv = random_bytes(rng, 8);
    const std::string data = random_bytes(rng, rng() % 100);
    const std::string cipher = BLOWFISHCBC(true, key, iv, data);
    EXPECT_EQ(cipher, reference_cbc(true, key, iv, data, true));
    EXPECT_EQ(BLOWFISHCBC(false, key, iv, cipher), data.substr(0, data.size() / 8 * 8));
    EXPECT_NE(cipher.empty() ? "x" : cipher, reference_cbc(true, key, iv, data, false));
  }
  const std::string long_key = random_bytes(rng, 80), iv(8, '\0'), data(32, 'd');
  EXPECT_EQ(BLOWFISHCBC(true, long_key, iv, data), BLOWFISHCBC(true, long_key.substr(0, 56), iv, data));
}

// The platform cipher cannot be keyed with nothing: an empty key gives an empty result.
TEST(BlowfishCbc, EmptyKeyRefused) {
  EXPECT_EQ(BLOWFISHCBC(true, "", std::string(8, '\0'), std::string(16, 'a')), "");
}

}  // namespace
}  // namespace zrn
