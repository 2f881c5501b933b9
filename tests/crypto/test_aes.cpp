/*
 * Checks AES-256 block, CBC and counter mode and PKCS#7 padding against published vectors, OpenSSL
 * and hand-worked edge cases. The block and mode comparisons take a parameter that picks the code
 * path through a global switch, set before each case and put back after it. The key length,
 * progress and padding cases take no parameter and run with the switch in its default position.
 * Two helpers build the expected CBC and counter output from OpenSSL with padding off, so that
 * lengths can be compared byte for byte.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "crypto/aes.h"
#include "crypto/encoding.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

std::string hex(const std::string& s) { return ZRNHEXENC(s); }
std::string unhex(const char* s) { return ZRNHEXDEC(s); }

// Each generator call gives 32 bits, of which the cast keeps the low 8. The generator is passed by
// reference so that successive calls continue one sequence; with fixed seeds a failing round can
// be repeated.
std::string random_bytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Every test runs once on the portable path and once on AES-NI (when present): both must give
// the published and the OpenSSL results.
class Aes : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter true forces the portable code and runs on every machine; false needs the
  // processor's AES instructions and is skipped without them.
  void SetUp() override {
    if (!GetParam() && !aes_detail::hardware_available()) GTEST_SKIP() << "no AES-NI on this processor";
    aes_detail::force_portable(GetParam());
  }
  // The switch outlives the test object, so leaving it set would push later tests onto the
  // portable path.
  void TearDown() override { aes_detail::force_portable(false); }
};

// Needs a 32-byte key, a 16-byte IV and data in whole 16-byte blocks, because without padding
// OpenSSL cannot finish a partial block.
std::string openssl_cbc(bool encrypt, const std::string& key, const std::string& iv, const std::string& data) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                    reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
  // With padding on, encryption would append up to one more block and decryption would check and
  // strip a tail, so neither would match AESCBC.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // One spare block of room for OpenSSL's output; the resize below trims it to the n + m bytes
  // written.
  std::string out(data.size() + 16, '\0');
  int n = 0, m = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                   reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(n + m));
  return out;
}

// Key stream of the little-endian counter built from OpenSSL's single-block encryption.
std::string openssl_ctr_le(const std::string& key, const std::string& data) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::string out = data;
  unsigned char counter[16] = {}, stream[16];
  for (std::size_t pos = 0; pos < data.size(); pos += 16) {
    // Increments before use, so the first block encrypts counter 1, not 0. The loop goes on only
    // while a byte wraps: after 255 blocks byte 0 is 0xff, the next step makes it 0 and moves on
    // to raise byte 1 to 1, where it stops.
    for (int i = 0; i < 16 && ++counter[i] == 0; ++i) {
    }
    int n = 0;
    EVP_EncryptUpdate(ctx, stream, &n, counter, 16);
    // The last block may be partial: for 20 bytes of data the second pass uses only the first 4
    // stream bytes.
    for (std::size_t i = 0; i < 16 && pos + i < data.size(); ++i) out[pos + i] ^= static_cast<char>(stream[i]);
  }
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

// Published vectors: FIPS-197 C.3 (one block) and SP 800-38A F.2.5/F.2.6 (CBC-AES256).
TEST_P(Aes, PublishedVectors) {
  const std::string key = unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const std::string xkey = AESEXPANDKEY(key);
  // AES-256 has 14 rounds plus the initial key addition: 15 round keys of 16 bytes make 240.
  ASSERT_EQ(xkey.size(), 240u);
  std::string block = unhex("00112233445566778899aabbccddeeff");
  // The block is overwritten in place, so the decryption below starts from this result and must
  // restore the input. Both directions take the same expanded key.
  AESENCRYPTBLOCK(reinterpret_cast<unsigned char*>(block.data()), xkey);
  EXPECT_EQ(hex(block), "8ea2b7ca516745bfeafc49904b496089");
  AESDECRYPTBLOCK(reinterpret_cast<unsigned char*>(block.data()), xkey);
  EXPECT_EQ(hex(block), "00112233445566778899aabbccddeeff");

  const std::string k = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string cipher =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  EXPECT_EQ(hex(AESCBC(true, k, iv, plain)), cipher);
  EXPECT_EQ(AESCBC(false, k, iv, unhex(cipher.c_str())), plain);
  // A tail shorter than a block is dropped.
  EXPECT_EQ(hex(AESCBC(true, k, iv, plain + "abc")), cipher);
}

// CBC and CTR agree with OpenSSL on random keys, IVs and lengths (crossing the 8-block batches).
TEST_P(Aes, MatchesOpenSslOnRandomInput) {
  std::mt19937 rng(GetParam() ? 7 : 8);
  for (int round = 0; round < 60; ++round) {
    const std::string key = random_bytes(rng, 32), iv = random_bytes(rng, 16);
    const std::size_t len = rng() % 700;
    const std::string data = random_bytes(rng, len);
    // Integer division cuts to whole blocks: 699 / 16 * 16 = 688. AESCBC gets the uncut data and
    // must drop the tail itself, while counter mode has to cover every byte.
    const std::string whole = data.substr(0, len / 16 * 16);
    EXPECT_EQ(AESCBC(true, key, iv, data), openssl_cbc(true, key, iv, whole)) << len;
    EXPECT_EQ(AESCBC(false, key, iv, data), openssl_cbc(false, key, iv, whole)) << len;
    EXPECT_EQ(AESCTRCRYPT(key, data), openssl_ctr_le(key, data)) << len;
  }
}

// The counter is little-endian from zero: block 1 is E(01 00..00), and it carries into byte 1.
TEST_P(Aes, CtrCounterAndInverse) {
  const std::string key(32, '\x5a');
  // Encrypting zeros yields the bare key stream, and 300 blocks are enough to pass the carry after
  // block 255.
  const std::string zeros(16 * 300, '\0');
  const std::string stream = ZRNAESCTR(key, zeros);
  std::string one = unhex("01000000000000000000000000000000");
  AESENCRYPTBLOCK(reinterpret_cast<unsigned char*>(one.data()), AESEXPANDKEY(key));
  EXPECT_EQ(stream.substr(0, 16), one);
  std::string carry = unhex("00010000000000000000000000000000");  // block 256
  AESENCRYPTBLOCK(reinterpret_cast<unsigned char*>(carry.data()), AESEXPANDKEY(key));
  // Blocks count from 1, so block 256 starts at byte 255 * 16 = 4080.
  EXPECT_EQ(stream.substr(255 * 16, 16), carry);
  const std::string text = "attack at dawn, twice over";
  EXPECT_EQ(ZRNAESCTR(key, ZRNAESCTR(key, text)), text);
  EXPECT_EQ(ZRNAESCTR(key, ""), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, Aes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "portable" : "aesni"; });

// Only ZRNAESCTR checks the key length, with the runtime's general exception.
TEST(AesCtr, KeyLengthChecked) {
  // Empty, and one byte to either side of the valid 32.
  for (std::size_t n : {0u, 31u, 33u}) {
    try {
      ZRNAESCTR(std::string(n, 'k'), "data");
      ADD_FAILURE() << n;
    } catch (const ZrnError& e) {
      EXPECT_STREQ(e.what(), "aes-ctr: key must be 32 bytes");
    }
  }
}

// Progress comes at every multiple of 256 KiB done, including the end when it is one.
TEST(AesCtr, ProgressEvery256KiB) {
  struct Row {
    const char* label;
    std::size_t size;
    std::vector<std::int64_t> expected;
  } rows[] = {
      {"progress.short", 1000, {}},
      {"progress.over_one_step", 300000, {262144}},
      {"progress.two_exact_steps", 524288, {262144, 524288}},
  };
  for (const auto& row : rows) {
    std::vector<std::int64_t> seen;
    // The callback is global and captures seen, which dies at the end of this pass, so it is
    // cleared right after the call.
    ZRNCTRPROGRESS = [&](std::int64_t n) { seen.push_back(n); };
    AESCTRCRYPT(std::string(32, 'k'), std::string(row.size, 'x'));
    ZRNCTRPROGRESS = nullptr;
    // For 300000 bytes one step of 262144 is reported; the remaining 37856 bytes do not fill
    // another and report nothing.
    EXPECT_EQ(seen, row.expected) << row.label;
  }
}

// PKCS#7: pad always adds 1..bs bytes; unpad refuses every malformed tail.
TEST(Pkcs7, PadAndUnpad) {
  EXPECT_EQ(PKCS7PAD("", 16), std::string(16, '\x10'));
  EXPECT_EQ(PKCS7PAD("abc", 8), "abc" + std::string(5, '\x05'));
  EXPECT_EQ(PKCS7PAD(std::string(8, 'a'), 8), std::string(8, 'a') + std::string(8, '\x08'));
  struct Row {
    const char* label;
    std::string data;
    std::string expected;
  } rows[] = {
      {"unpad.good", "abc" + std::string(13, '\x0d'), "abc"},
      {"unpad.whole_block", std::string(16, '\x10'), ""},
      {"unpad.empty", "", ""},
      {"unpad.zero_byte", std::string(15, 'a') + '\x00', ""},
      {"unpad.above_block", std::string(15, 'a') + '\x11', ""},
      {"unpad.mixed_tail", std::string(13, 'a') + "\x01\x03\x03", ""},
      {"unpad.not_multiple", std::string(15, '\x0f'), ""},
  };
  // An empty result means either a refusal or a block that was all padding. In the mixed tail the
  // last byte claims three bytes of 03 but one is 01; fifteen bytes of 0f agree with each other,
  // yet 15 is not a multiple of 16.
  for (const auto& row : rows) EXPECT_EQ(PKCS7UNPAD(row.data, 16), row.expected) << row.label;
}

}  // namespace
}  // namespace zrn
