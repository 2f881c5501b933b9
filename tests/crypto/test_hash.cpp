// Digests: published vectors, the block-boundary tails, streaming in odd pieces, and random
// inputs against OpenSSL.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/detail/sha256_compress.h"
#include "crypto/detail/sha512_compress.h"
#include "crypto/encoding.h"
#include "crypto/md5.h"
#include "crypto/sha1.h"
#include "crypto/sha2.h"

namespace zrn {
namespace {

std::string openssl_digest(const EVP_MD* md, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), out, &len, md, nullptr);
  return std::string(reinterpret_cast<char*>(out), len);
}

std::string random_bytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::string md5_hex(const std::string& s) { return MD5PRINT(MD5STRING(s)); }

struct Vector {
  const char* label;
  std::string (*fn)(std::string_view);
  std::string input;
  const char* hex;
};

// Published vectors: RFC 1321 A.5 for MD5, FIPS 180-4 examples for SHA-1/256/512.
TEST(Hash, PublishedVectors) {
  const std::string abc448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string abc896 =
      "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
      "lmnopqrsmnopqrstnopqrstu";
  const Vector rows[] = {
      {"md5.empty", nullptr, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5.a", nullptr, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {"md5.abc", nullptr, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"md5.message digest", nullptr, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"md5.alphabet", nullptr, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"md5.alnum", nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"md5.digits", nullptr,
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"sha1.abc", ZRNSHA1HEX, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"sha256.abc", ZRNSHA256HEX, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"sha256.empty", ZRNSHA256HEX, "",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"sha256.448", ZRNSHA256HEX, abc448,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"sha512.abc", ZRNSHA512HEX, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3"
       "feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"sha512.empty", ZRNSHA512HEX, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d287"
       "7eec2f63b931bd47417a81a538327af927da3e"},
      {"sha512.896", ZRNSHA512HEX, abc896,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4"
       "b5433ac7d329eeb6dd26545e96e55b874be909"},
  };
  for (const auto& r : rows) {
    const std::string got = r.fn ? r.fn(r.input) : md5_hex(r.input);
    EXPECT_EQ(got, r.hex) << r.label;
  }
}

// One million "a": the long-message vectors, also fed in uneven pieces to cross buffer edges.
TEST(Hash, MillionA) {
  const std::string a(1000000, 'a');
  EXPECT_EQ(md5_hex(a), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_EQ(ZRNSHA256HEX(a), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(ZRNSHA512HEX(a),
            "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb04"
            "32ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b");
  Sha256 s256;
  Sha512 s512;
  MD5Context m;
  MD5INIT(m);
  for (size_t done = 0, step = 1; done < a.size(); done += step, step = step * 7 % 1000 + 1) {
    const size_t n = std::min(step, a.size() - done);
    s256.update(a.data() + done, n);
    s512.update(a.data() + done, n);
    MD5UPDATE(m, a.data() + done, uint32_t(n));
  }
  const auto d256 = s256.final();
  const auto d512 = s512.final();
  MD5Digest dm;
  MD5FINAL(m, dm);
  EXPECT_EQ(ZRNHEXENC({reinterpret_cast<const char*>(d256.data()), d256.size()}),
            ZRNSHA256HEX(a));
  EXPECT_EQ(ZRNHEXENC({reinterpret_cast<const char*>(d512.data()), d512.size()}),
            ZRNSHA512HEX(a));
  EXPECT_EQ(MD5PRINT(dm), "7707d6ae4e027c70eea2a935c2296f21");
}

// Every length around the padding boundaries (55/56/64 and 111/112/128) and random data
// agree with OpenSSL.
TEST(Hash, MatchesOpenSslOnAllTailLengths) {
  std::mt19937 rng(1);
  for (size_t n = 0; n <= 300; ++n) {
    const std::string data = random_bytes(rng, n);
    EXPECT_EQ(SHA256RAW(data), openssl_digest(EVP_sha256(), data)) << "sha256.len" << n;
    EXPECT_EQ(SHA512RAW(data), openssl_digest(EVP_sha512(), data)) << "sha512.len" << n;
    EXPECT_EQ(sha1_raw(data), openssl_digest(EVP_sha1(), data)) << "sha1.len" << n;
    const MD5Digest md = MD5STRING(data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(md.data()), 16),
              openssl_digest(EVP_md5(), data))
        << "md5.len" << n;
  }
}

// The processor-instruction SHA-256 path and the portable one produce the same state.
TEST(Hash, Sha256PathsAgree) {
  auto fast = detail::sha256_compress_accelerated();
  if (!fast) GTEST_SKIP() << "processor has no SHA extensions";
  std::mt19937 rng(2);
  for (size_t blocks : {1, 2, 7, 64}) {
    const std::string data = random_bytes(rng, blocks * 64);
    uint32_t a[8], b[8];
    for (int i = 0; i < 8; ++i) a[i] = b[i] = rng();
    detail::sha256_compress_portable(a, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    fast(b, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    EXPECT_EQ(0, memcmp(a, b, sizeof a)) << "blocks." << blocks;
  }
}

// The AVX-512 SHA-512 path works on pairs of blocks: odd counts, one block and long runs must
// all leave the portable path's state, from any starting state.
TEST(Hash, Sha512PathsAgree) {
  auto fast = detail::sha512_compress_accelerated();
  if (!fast) GTEST_SKIP() << "processor has no AVX-512VL and BMI2";
  std::mt19937 rng(3);
  for (size_t blocks : {1, 2, 3, 4, 5, 8, 63}) {
    const std::string data = random_bytes(rng, blocks * 128);
    uint64_t a[8], b[8];
    for (int i = 0; i < 8; ++i) a[i] = b[i] = (uint64_t(rng()) << 32) | rng();
    detail::sha512_compress_portable(a, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    fast(b, reinterpret_cast<const uint8_t*>(data.data()), blocks);
    EXPECT_EQ(0, memcmp(a, b, sizeof a)) << "blocks." << blocks;
  }
}

// MD5FINAL leaves the whole context zero, so a reused context without MD5INIT is obvious.
TEST(Hash, Md5FinalZeroesContext) {
  MD5Context c;
  MD5INIT(c);
  MD5UPDATE(c, "abcdefgh", 8);
  MD5Digest d;
  MD5FINAL(c, d);
  const MD5Context zero{};
  EXPECT_EQ(0, memcmp(&c, &zero, sizeof c));
  EXPECT_EQ(MD5PRINT(d), md5_hex("abcdefgh"));
}

}  // namespace
}  // namespace zrn
