#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "crypto/encoding.h"
#include "crypto/es256.h"

namespace zrn {
namespace {

std::string der(unsigned char tag, const std::string& content) {
  std::string out(1, static_cast<char>(tag));
  if (content.size() < 0x80) {
    out += static_cast<char>(content.size());
  } else {
    out += '\x82';
    out += static_cast<char>(content.size() >> 8);
    out += static_cast<char>(content.size() & 0xff);
  }
  return out + content;
}

const std::string kP256 = der(0x06, std::string("\x2A\x86\x48\xCE\x3D\x03\x01\x07", 8));
const std::string kEcKey = der(0x06, std::string("\x2A\x86\x48\xCE\x3D\x02\x01", 7));

std::string sec1(const std::string& key, bool with_curve, const std::string& curve = kP256) {
  std::string body = der(0x02, std::string(1, '\x01')) + der(0x04, key);
  if (with_curve) body += der(0xA0, curve);
  return der(0x30, body);
}

std::string pkcs8(const std::string& key, const std::string& curve = kP256) {
  return der(0x30, der(0x02, std::string(1, '\0')) + der(0x30, kEcKey + curve) + der(0x04, sec1(key, false)));
}

std::string pem(const std::string& label, const std::string& bytes) {
  const std::string b64 = base64_encode(bytes);
  std::string out = "-----BEGIN " + label + "-----\n";
  for (std::size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\n";
  return out + "-----END " + label + "-----\n";
}

const std::string kKey = ZRNHEXDEC("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721");

// RFC 6979 A.2.5 (P-256, SHA-256): the published r and s; the same text signs identically in
// every accepted key form.
TEST(Es256, Rfc6979Vectors) {
  const std::string forms[] = {
      pem("EC PRIVATE KEY", sec1(kKey, true)),
      pem("PRIVATE KEY", pkcs8(kKey)),
      [] {
        std::string one_line;
        for (char c : pem("PRIVATE KEY", pkcs8(kKey)))
          one_line += c == '\n' ? std::string("\\n") : std::string(1, c);
        return one_line;
      }(),
      "\r\n  " + pem("EC PRIVATE KEY", sec1(kKey, true)) + "  \n",
  };
  for (const auto& form : forms) {
    EXPECT_EQ(ZRNHEXENC(ZRNES256SIGN("sample", form)),
              "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
              "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8");
    EXPECT_EQ(ZRNHEXENC(ZRNES256SIGN("test", form)),
              "f1abb023518351cd71d881567b1ea663ed3efcf6c5132b354f28d3b0b7d38367"
              "019f4113742a2b14bd25926b49c649155f267e60d3814b4c0cc84250e46f0083");
  }
}

// The nonce state belongs to each call: signing from several threads at once gives every thread
// the deterministic signature.
TEST(Es256, ConcurrentSigningKeepsNoncesApart) {
  const std::string key_text = pem("EC PRIVATE KEY", sec1(kKey, true));
  const std::string sample = ZRNES256SIGN("sample", key_text), test = ZRNES256SIGN("test", key_text);
  std::vector<int> failures(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        const bool odd = (i + t) % 2 != 0;
        if (ZRNES256SIGN(odd ? "test" : "sample", key_text) != (odd ? test : sample)) ++failures[t];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

std::string openssl_pem(EVP_PKEY* key, bool traditional) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (traditional)
    PEM_write_bio_PrivateKey_traditional(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  else
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  std::string out(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return out;
}

bool openssl_verifies(EVP_PKEY* key, const std::string& message, const std::string& sig) {
  ECDSA_SIG* s = ECDSA_SIG_new();
  ECDSA_SIG_set0(s, BN_bin2bn(reinterpret_cast<const unsigned char*>(sig.data()), 32, nullptr),
                 BN_bin2bn(reinterpret_cast<const unsigned char*>(sig.data()) + 32, 32, nullptr));
  unsigned char* encoded = nullptr;
  int len = i2d_ECDSA_SIG(s, &encoded);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key);
  int ok = EVP_DigestVerify(ctx, encoded, static_cast<std::size_t>(len),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size());
  EVP_MD_CTX_free(ctx);
  OPENSSL_free(encoded);
  ECDSA_SIG_free(s);
  return ok == 1;
}

// Keys made by OpenSSL, in both of its PEM forms, sign messages that OpenSSL accepts.
TEST(Es256, OpenSslAcceptsSignatures) {
  std::mt19937 rng(5);
  for (int round = 0; round < 8; ++round) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    std::string message(rng() % 200, '\0');
    for (auto& c : message) c = static_cast<char>(rng());
    const std::string a = ZRNES256SIGN(message, openssl_pem(key, round % 2 == 0));
    ASSERT_EQ(a.size(), 64u);
    EXPECT_TRUE(openssl_verifies(key, message, a));
    EXPECT_EQ(ZRNES256SIGN(message, openssl_pem(key, round % 2 != 0)), a);
    EVP_PKEY_free(key);
  }
}

// Refused key texts give an empty result.
TEST(Es256, RefusedKeys) {
  std::string n = ZRNHEXDEC("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");
  const std::string p384 = der(0x06, std::string("\x2B\x81\x04\x00\x22", 5));
  EVP_PKEY* rsa = EVP_RSA_gen(1024);
  EVP_PKEY* k1 = EVP_EC_gen("secp256k1");
  struct Row {
    const char* label;
    std::string text;
  } rows[] = {
      {"key.encrypted", pem("ENCRYPTED PRIVATE KEY", pkcs8(kKey))},
      {"key.sec1_without_curve", pem("EC PRIVATE KEY", sec1(kKey, false))},
      {"key.sec1_other_curve", pem("EC PRIVATE KEY", sec1(kKey, true, p384))},
      {"key.pkcs8_other_curve", pem("PRIVATE KEY", pkcs8(kKey, p384))},
      {"key.secp256k1", openssl_pem(k1, false)},
      {"key.after_ec_parameters", pem("EC PARAMETERS", kP256) + pem("EC PRIVATE KEY", sec1(kKey, true))},
      {"key.rsa", openssl_pem(rsa, false)},
      {"key.zero", pem("EC PRIVATE KEY", sec1(std::string(32, '\0'), true))},
      {"key.equal_n", pem("EC PRIVATE KEY", sec1(n, true))},
      {"key.too_long", pem("EC PRIVATE KEY", sec1("\x01" + kKey, true))},
      {"key.unclosed_marker", "-----BEGIN EC PRIVATE KEY\n" + base64_encode(sec1(kKey, true))},
      {"key.not_base64", pem("EC PRIVATE KEY", sec1(kKey, true)) + "*"},
      {"key.truncated_der", pem("EC PRIVATE KEY", sec1(kKey, true).substr(0, 40))},
      {"key.empty", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ZRNES256SIGN("msg", row.text), "") << row.label;
  EVP_PKEY_free(rsa);
  EVP_PKEY_free(k1);
  // The same bare key is accepted once PKCS#8 names the curve.
  EXPECT_EQ(ZRNES256SIGN("msg", pem("PRIVATE KEY", pkcs8(kKey))).size(), 64u);
}

// A key stored without its leading zero bytes signs as the 32-byte key.
TEST(Es256, ShortKeyIsLeftPadded) {
  const std::string key = std::string(1, '\0') + kKey.substr(1);
  EXPECT_EQ(ZRNES256SIGN("m", pem("EC PRIVATE KEY", sec1(key.substr(1), true))),
            ZRNES256SIGN("m", pem("EC PRIVATE KEY", sec1(key, true))));
  std::string out;
  ASSERT_TRUE(PEMPRIVATEKEY(pem("EC PRIVATE KEY", sec1(key.substr(1), true)), out));
  EXPECT_EQ(out, key);
}

// DER element reading: short and two-byte long lengths; every shortfall is refused.
TEST(Es256, DerReadTlv) {
  struct Row {
    const char* label;
    std::string data;
    bool ok;
    std::size_t value_size;
  } rows[] = {
      {"tlv.short_form", std::string("\x04\x02xy", 4), true, 2},
      {"tlv.long_form", "\x04\x81\x03" + std::string("abc"), true, 3},
      {"tlv.two_length_bytes", std::string("\x04\x82\x01\x00", 4) + std::string(256, 'a'), true, 256},
      {"tlv.three_length_bytes", std::string("\x04\x83\x00\x00\x01a", 6), false, 0},
      {"tlv.indefinite", std::string("\x04\x80", 2), false, 0},
      {"tlv.value_past_end", std::string("\x04\x05xy", 4), false, 0},
      {"tlv.missing_length", std::string("\x04", 1), false, 0},
      {"tlv.missing_length_bytes", std::string("\x04\x82\x01", 3), false, 0},
  };
  for (const auto& row : rows) {
    std::size_t pos = 1;
    unsigned char tag = 0;
    std::string_view value;
    EXPECT_EQ(DERREADTLV(row.data, pos, tag, value), row.ok) << row.label;
    if (row.ok) {
      EXPECT_EQ(value.size(), row.value_size) << row.label;
      EXPECT_EQ(pos, row.data.size() + 1) << row.label;
    }
  }
}

// Reduction modulo the order: values at or above n lose one n, others stay.
TEST(Es256, ReduceModN) {
  const std::string n = ZRNHEXDEC("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632551");
  const std::string below = ZRNHEXDEC("FFFFFFFF00000000FFFFFFFFFFFFFFFFBCE6FAADA7179E84F3B9CAC2FC632550");
  EXPECT_TRUE(BELOWORDER(below));
  EXPECT_FALSE(BELOWORDER(n));
  EXPECT_EQ(REDUCEMODN(below), below);
  EXPECT_EQ(REDUCEMODN(n), std::string(32, '\0'));
  EXPECT_EQ(ZRNHEXENC(REDUCEMODN(std::string(32, '\xff'))),
            "00000000ffffffff00000000000000004319055258e8617b0c46353d039cdaae");
}

}  // namespace
}  // namespace zrn
