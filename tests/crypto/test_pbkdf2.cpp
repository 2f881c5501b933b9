// PBKDF2-HMAC-SHA1: RFC 6070 vectors, the length and iteration-count rules, OpenSSL on random
// parameters.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/encoding.h"
#include "crypto/pbkdf2.h"

namespace zrn {
namespace {

using namespace std::string_literals;

// RFC 6070 (without the 16777216-iteration case), including the embedded-NUL one.
TEST(Pbkdf2, Rfc6070) {
  const struct {
    const char* label;
    std::string password, salt;
    int32_t iterations, length;
    const char* hex;
  } rows[] = {
      {"rfc6070.1", "password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"rfc6070.2", "password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"rfc6070.4096", "password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"rfc6070.long", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       25, "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {"rfc6070.nul", "pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ZRNHEXENC(PBKDF2(r.password, r.salt, r.iterations, r.length)), r.hex) << r.label;
  }
}

// Lengths of 0 or less give nothing; 21 bytes take a second block; counts of 1 or less are U1.
TEST(Pbkdf2, LengthAndIterationRules) {
  EXPECT_EQ(PBKDF2("p", "s", 10, 0), "");
  EXPECT_EQ(PBKDF2("p", "s", 10, -5), "");
  const std::string two = PBKDF2("p", "s", 10, 40);
  EXPECT_EQ(PBKDF2("p", "s", 10, 21), two.substr(0, 21));
  EXPECT_EQ(PBKDF2("p", "s", 0, 20), PBKDF2("p", "s", 1, 20));
  EXPECT_EQ(PBKDF2("p", "s", -3, 20), PBKDF2("p", "s", 1, 20));
}

TEST(Pbkdf2, MatchesOpenSsl) {
  std::mt19937 rng(4);
  for (int i = 0; i < 30; ++i) {
    std::string password(rng() % 100, '\0'), salt(rng() % 40, '\0');
    for (auto& c : password) c = static_cast<char>(rng());
    for (auto& c : salt) c = static_cast<char>(rng());
    const int iterations = 1 + int(rng() % 300);
    const int length = 1 + int(rng() % 70);
    std::string ref(size_t(length), '\0');
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()),
                      iterations, EVP_sha1(), length, reinterpret_cast<unsigned char*>(ref.data()));
    EXPECT_EQ(PBKDF2(password, salt, iterations, length), ref) << "random." << i;
  }
}

}  // namespace
}  // namespace zrn
