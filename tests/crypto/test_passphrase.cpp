#include <gtest/gtest.h>

#include <string>

#include "crypto/aes.h"
#include "crypto/blowfish.h"
#include "crypto/encoding.h"
#include "crypto/passphrase.h"
#include "crypto/pbkdf2.h"
#include "crypto/random.h"

namespace zrn {
namespace {

// Builds a text of the older untagged form, which nothing writes any more.
std::string untagged(bool aes, const std::string& pass, const std::string& plain) {
  const std::size_t bs = aes ? 16 : 8;
  const std::string salt(16, 's'), iv(bs, 'i');
  const std::string key = PBKDF2(pass, salt, 50000, 32);
  const std::string padded = PKCS7PAD(plain, static_cast<int>(bs));
  return base64_encode(salt + iv + (aes ? AESCBC(true, key, iv, padded) : BLOWFISHCBC(true, key, iv, padded)));
}

// Both ciphers round-trip in any letter case of the mode; sizes follow salt + IV + padded
// cipher text + 12-byte tag; other modes give nothing.
TEST(StrongCrypt, RoundTripAndSizes) {
  struct Row {
    const char* label;
    const char* mode;
    std::size_t empty_b64;
  } rows[] = {{"mode.aes", "AES", 80}, {"mode.aes_lower", "aes", 80}, {"mode.bf", "Bf", 60}};
  for (const auto& row : rows) {
    const std::string empty = ZRNSTRONGCRYPT(row.mode, true, "pass", "");
    EXPECT_EQ(empty.size(), row.empty_b64) << row.label;
    const std::string text = "Grüße, " + std::string(40, 'x');
    const std::string sealed = ZRNSTRONGCRYPT(row.mode, true, "pass", text);
    EXPECT_TRUE(ZRNB64VALID(sealed)) << row.label;
    EXPECT_EQ(ZRNSTRONGCRYPT(row.mode, false, "pass", sealed), text) << row.label;
  }
  EXPECT_EQ(ZRNSTRONGCRYPT("DES", true, "pass", "data"), "");
}

// Tagged texts: a wrong passphrase or any changed byte gives an empty result, never a
// fallback to the untagged reading.
TEST(StrongCrypt, TaggedTextsAreAuthenticated) {
  const std::string sealed = ZRNSTRONGCRYPT("AES", true, "pass", "0123456789abcdef");  // rest 32 + 12
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "wrong", sealed), "");
  std::string raw = base64_decode(sealed);
  raw[20] ^= 1;  // inside the IV
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "pass", base64_encode(raw)), "");
  raw = base64_decode(sealed);
  raw.back() ^= 1;  // the tag
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "pass", base64_encode(raw)), "");
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "pass", base64_encode(std::string(16 + 16 + 12, 'x'))), "");
}

// The untagged older form is still read; its only check is padding plus UTF-8 plain text.
TEST(StrongCrypt, ReadsUntaggedForm) {
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "pass", untagged(true, "pass", "old text, two blocks!")),
            "old text, two blocks!");
  EXPECT_EQ(ZRNSTRONGCRYPT("BF", false, "pass", untagged(false, "pass", "old")), "old");
  EXPECT_EQ(ZRNSTRONGCRYPT("AES", false, "pass", untagged(true, "pass", "bad \xC0\x80 text")), "");
}

bool failing_source(void*, std::size_t) { return false; }

// Only a missing random source escapes; it is not swallowed into an empty result.
TEST(StrongCrypt, RandomFailurePasses) {
  RandomSource previous = set_random_source(failing_source);
  EXPECT_THROW(ZRNSTRONGCRYPT("AES", true, "pass", "x"), EZrnRandom);
  set_random_source(previous);
}

}  // namespace
}  // namespace zrn
