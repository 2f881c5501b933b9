// HMAC over SHA-1, SHA-256 and SHA-512: the RFC 2202 and RFC 4231 cases, the key-length rules,
// and random keys/messages against OpenSSL.
#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include <random>
#include <string>

#include "crypto/encoding.h"
#include "crypto/hmac.h"

namespace zrn {
namespace {

std::string bytes(size_t n, uint8_t v) { return std::string(n, static_cast<char>(v)); }
std::string counting_key() {
  std::string k;
  for (int i = 1; i <= 25; ++i) k.push_back(static_cast<char>(i));
  return k;
}

struct Case {
  const char* label;
  std::string key;
  std::string data;
  const char* sha256;  // RFC 4231 (case 5 truncated to 128 bits)
  const char* sha512;
};

// RFC 4231 test cases 1-7.
TEST(Hmac, Rfc4231) {
  const Case rows[] = {
      {"rfc4231.1", bytes(20, 0x0b), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eae"
       "a3f4e4be9d914eeb61f1702e696c203a126854"},
      {"rfc4231.2", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8"
       "f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {"rfc4231.3", bytes(20, 0xaa), bytes(50, 0xdd),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e"
       "67c807b946a337bee8942674278859e13292fb"},
      {"rfc4231.4", counting_key(), bytes(50, 0xcd),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
       "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5"
       "788063a5f19741120c4f2de2adebeb10a298dd"},
      {"rfc4231.5", bytes(20, 0x0c), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b",
       "415fad6271580a531d4179bc891d87a6"},
      {"rfc4231.6", bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d"
       "6a1e5295e64f73f63f0aec8b915a985d786598"},
      {"rfc4231.7", bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
       "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3"
       "e4de15134676fb6de0446065c97440fa8c6a58"},
  };
  for (const auto& r : rows) {
    const std::string h256 = ZRNHMACSHA256HEX(r.key, r.data);
    const std::string h512 = ZRNHMACSHA512HEX(r.key, r.data);
    EXPECT_EQ(h256.substr(0, strlen(r.sha256)), r.sha256) << r.label;
    EXPECT_EQ(h512.substr(0, strlen(r.sha512)), r.sha512) << r.label;
    EXPECT_EQ(HMACSHA256RAW(r.key, r.data), ZRNHEXDEC(h256)) << r.label;
  }
}

// RFC 2202 test cases 1-7 for HMAC-SHA1.
TEST(Hmac, Rfc2202Sha1) {
  const struct {
    const char* label;
    std::string key, data;
    const char* hex;
  } rows[] = {
      {"rfc2202.1", bytes(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"rfc2202.2", "Jefe", "what do ya want for nothing?",
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {"rfc2202.3", bytes(20, 0xaa), bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {"rfc2202.4", counting_key(), bytes(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {"rfc2202.5", bytes(20, 0x0c), "Test With Truncation",
       "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {"rfc2202.6", bytes(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {"rfc2202.7", bytes(80, 0xaa),
       "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& r : rows) EXPECT_EQ(ZRNHEXENC(HMACSHA1(r.key, r.data)), r.hex) << r.label;
}

// A key one byte over the block is replaced by its digest; a key of exactly the block size is
// used as it stands; an empty key acts as all zeros.
TEST(Hmac, KeyLengthRules) {
  const std::string k65 = bytes(65, 0x41);
  EXPECT_EQ(HMACSHA256RAW(k65, "m"), HMACSHA256RAW(SHA256RAW(k65), "m"));
  const std::string k64 = bytes(64, 0x41);
  EXPECT_NE(HMACSHA256RAW(k64, "m"), HMACSHA256RAW(SHA256RAW(k64), "m"));
  const std::string k129 = bytes(129, 0x41);
  EXPECT_EQ(hmac_sha512_raw(k129, "m"), hmac_sha512_raw(SHA512RAW(k129), "m"));
  EXPECT_EQ(HMACSHA256RAW("", "m"), HMACSHA256RAW(bytes(64, 0), "m"));
  EXPECT_EQ(HMACSHA1("", "m"), HMACSHA1(bytes(20, 0), "m"));
}

// Random key and message lengths across both block sizes agree with OpenSSL.
TEST(Hmac, MatchesOpenSsl) {
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    std::string key(rng() % 200, '\0'), msg(rng() % 400, '\0');
    for (auto& c : key) c = static_cast<char>(rng());
    for (auto& c : msg) c = static_cast<char>(rng());
    const auto ref = [&](const EVP_MD* md) {
      unsigned char out[EVP_MAX_MD_SIZE];
      unsigned int len = 0;
      HMAC(md, key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(msg.data()),
           msg.size(), out, &len);
      return std::string(reinterpret_cast<char*>(out), len);
    };
    EXPECT_EQ(HMACSHA1(key, msg), ref(EVP_sha1())) << "random." << i;
    EXPECT_EQ(HMACSHA256RAW(key, msg), ref(EVP_sha256())) << "random." << i;
    EXPECT_EQ(hmac_sha512_raw(key, msg), ref(EVP_sha512())) << "random." << i;
  }
}

}  // namespace
}  // namespace zrn
