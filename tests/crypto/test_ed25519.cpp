// Ed25519: RFC 8032 section 7.1 vectors, the refusals a checker must make, and random
// seeds/messages against OpenSSL in both directions.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "crypto/ed25519.h"
#include "crypto/encoding.h"

namespace zrn {
namespace {

// The text must decode to exactly N bytes. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value.
template <size_t N>
std::array<uint8_t, N> from_hex(const std::string& hex) {
  const std::string b = ZRNHEXDEC(hex);
  std::array<uint8_t, N> a{};
  EXPECT_EQ(b.size(), N);
  std::copy(b.begin(), b.end(), a.begin());
  return a;
}
template <size_t N>
std::string to_hex(const std::array<uint8_t, N>& a) {
  // The explicit length keeps zero bytes inside the array from ending the string early.
  return ZRNHEXENC({reinterpret_cast<const char*>(a.data()), N});
}

// 1023 bytes in hex, far more than one 128-byte SHA-512 block, so hashing has to carry its state
// over many blocks.
const char* const kMessage1024 =
      "08b8b2b733424243760fe426a4b54908632110a66c2f6591eabd3345e3e4eb98fa6e264bf09efe12ee50f8f54e9f77b1"
      "e355f6c50544e23fb1433ddf73be84d879de7c0046dc4996d9e773f4bc9efe5738829adb26c81b37c93a1b270b20329d"
      "658675fc6ea534e0810a4432826bf58c941efb65d57a338bbd2e26640f89ffbc1a858efcb8550ee3a5e1998bd177e93a"
      "7363c344fe6b199ee5d02e82d522c4feba15452f80288a821a579116ec6dad2b3b310da903401aa62100ab5d1a36553e"
      "06203b33890cc9b832f79ef80560ccb9a39ce767967ed628c6ad573cb116dbefefd75499da96bd68a8a97b928a8bbc10"
      "3b6621fcde2beca1231d206be6cd9ec7aff6f6c94fcd7204ed3455c68c83f4a41da4af2b74ef5c53f1d8ac70bdcb7ed1"
      "85ce81bd84359d44254d95629e9855a94a7c1958d1f8ada5d0532ed8a5aa3fb2d17ba70eb6248e594e1a2297acbbb39d"
      "502f1a8c6eb6f1ce22b3de1a1f40cc24554119a831a9aad6079cad88425de6bde1a9187ebb6092cf67bf2b13fd65f270"
      "88d78b7e883c8759d2c4f5c65adb7553878ad575f9fad878e80a0c9ba63bcbcc2732e69485bbc9c90bfbd62481d9089b"
      "eccf80cfe2df16a2cf65bd92dd597b0707e0917af48bbb75fed413d238f5555a7a569d80c3414a8d0859dc65a46128ba"
      "b27af87a71314f318c782b23ebfe808b82b0ce26401d2e22f04d83d1255dc51addd3b75a2b1ae0784504df543af8969b"
      "e3ea7082ff7fc9888c144da2af58429ec96031dbcad3dad9af0dcbaaaf268cb8fcffead94f3c7ca495e056a9b47acdb7"
      "51fb73e666c6c655ade8297297d07ad1ba5e43f1bca32301651339e22904cc8c42f58c30c04aafdb038dda0847dd988d"
      "cda6f3bfd15c4b4c4525004aa06eeff8ca61783aacec57fb3d1f92b0fe2fd1a85f6724517b65e614ad6808d6f6ee34df"
      "f7310fdc82aebfd904b01e1dc54b2927094b2db68d6f903b68401adebf5a7e08d78ff4ef5d63653a65040cf9bfd4aca7"
      "984a74d37145986780fc0b16ac451649de6188a7dbdf191f64b5fc5e2ab47b57f7f7276cd419c17a3ca8e1b939ae49e4"
      "88acba6b965610b5480109c8b17b80e1b7b750dfc7598d5d5011fd2dcc5600a32ef5b52a1ecc820e308aa342721aac09"
      "43bf6686b64b2579376504ccc493d97e6aed3fb0f9cd71a43dd497f01f17c0e2cb3797aa2a2f256656168e6c496afc5f"
      "b93246f6b1116398a346f1a641f3b041e989f7914f90cc2c7fff357876e506b50d334ba77c225bc307ba537152f3f161"
      "0e4eafe595f6d9d90d11faa933a15ef1369546868a7f3a45a96768d40fd9d03412c091c6315cf4fde7cb68606937380d"
      "b2eaaa707b4c4185c32eddcdd306705e4dc1ffc872eeee475a64dfac86aba41c0618983f8741c5ef68d3a101e8a3b8ca"
      "c60c905c15fc910840b94c00a0b9d0"
    ;

// All values are hex: 32 bytes of seed, 32 of public key, and 64 of signature, which is R followed
// by S.
struct Vector {
  const char* label;
  const char* seed;
  const char* pub;
  std::string message_hex;
  const char* sig;
};

// Other tests pick rows by index, so the order matters: row 0 must keep its empty message, which
// the scalar test passes as a literal, and row 2 its non-empty one, which the tampering test
// changes byte by byte.
const Vector kVectors[] = {
    {"rfc8032.1", "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9"
     "b46bd25bf5f0595bbe24655141438e7a100b"},
    {"rfc8032.2", "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f1"
     "1d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"rfc8032.3", "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984d"
     "c6594a7c15e9716ed28dc027beceea1ec40a"},
    {"rfc8032.1024", "f5e5767cf153319517630f226876b86c8160cc583bc013744c6bf255f5cc0ee5",
     "278117fc144c72340f67d0f2316e8386ceffbf2b2428c9c51fef7c597f1d426e", kMessage1024,
     "0aab4c900501b3e24d7cdf4663326a3a87df5e4843b2cbdb67cbf6e460fec350aa5371b1508f9f4528ecea23c436"
     "d94b5e8fcd4f681e30a6ac00a9704a188a03"},
};

// Key pair, signature and check reproduce the published values.
TEST(Ed25519, Rfc8032Vectors) {
  for (const auto& v : kVectors) {
    TEdPublic pub;
    TEdSecret secret;
    ED25519KEYPAIRFROMSEED(from_hex<32>(v.seed), pub, secret);
    EXPECT_EQ(to_hex(pub), v.pub) << v.label;
    // The 64-byte secret is the seed followed by the public key; later tests rely on this layout
    // to alter only the public half.
    EXPECT_EQ(to_hex(secret), std::string(v.seed) + v.pub) << v.label;
    const std::string msg = ZRNHEXDEC(v.message_hex);
    const TEdSig sig = ED25519SIGNDETACHED(msg, secret);
    EXPECT_EQ(to_hex(sig), v.sig) << v.label;
    EXPECT_TRUE(ED25519VERIFYDETACHED(msg, sig, pub)) << v.label;
  }
}

// Any changed byte of message, R or S is refused.
TEST(Ed25519, TamperingIsRefused) {
  // The two-byte message gives the loop below bytes to change; with an empty one it would check
  // nothing.
  const Vector& v = kVectors[2];
  const TEdPublic pub = from_hex<32>(v.pub);
  const std::string msg = ZRNHEXDEC(v.message_hex);
  const TEdSig sig = from_hex<64>(v.sig);
  for (size_t i = 0; i < msg.size(); ++i) {
    std::string m = msg;
    // Each pass starts from a fresh copy, so exactly one bit differs and a refusal can be put down
    // to that byte.
    m[i] ^= 1;
    EXPECT_FALSE(ED25519VERIFYDETACHED(m, sig, pub)) << "message.byte" << i;
  }
  EXPECT_FALSE(ED25519VERIFYDETACHED(msg + "x", sig, pub)) << "message.longer";
  for (size_t i = 0; i < 64; ++i) {
    TEdSig s = sig;
    // Bytes 0 to 31 are R and 32 to 63 are S. In the last byte 0x0a becomes 0x1a, above the top
    // byte 0x10 of the group order, so there S is also out of range.
    s[i] ^= 0x10;
    EXPECT_FALSE(ED25519VERIFYDETACHED(msg, s, pub)) << "sig.byte" << i;
  }
}

// S must be below L: S + L satisfies the group equation but is refused, as is S = L.
TEST(Ed25519, ScalarAtOrAboveOrderIsRefused) {
  const Vector& v = kVectors[0];
  const TEdPublic pub = from_hex<32>(v.pub);
  TEdSig sig = from_hex<64>(v.sig);
  // The group order L as 32 little-endian bytes, the same byte order as S, so the two can be added
  // from index 0 upwards.
  const std::array<uint8_t, 32> l = from_hex<32>(
      "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  int c = 0;
  TEdSig plus_l = sig;
  for (int i = 0; i < 32; ++i) {
    // Schoolbook addition with c as the carry. In the first byte 0x5f + 0xed = 0x14c, so 0x4c is
    // stored and 1 goes into the next byte.
    c += plus_l[32 + i] + l[i];
    plus_l[32 + i] = uint8_t(c);
    c >>= 8;
  }
  // S is below L and L is below 2^253, so the sum stays below 2^254 and fits in 32 bytes. A carry
  // left here would mean that plus_l is not S + L and the refusal would prove nothing.
  ASSERT_EQ(c, 0);
  EXPECT_FALSE(ED25519VERIFYDETACHED("", plus_l, pub)) << "s.plus_l";
  // The smallest value out of range: it is 0 modulo L, and a check that refused only values above
  // L would let it through to the group equation.
  TEdSig equal_l = sig;
  std::copy(l.begin(), l.end(), equal_l.begin() + 32);
  EXPECT_FALSE(ED25519VERIFYDETACHED("", equal_l, pub)) << "s.equal_l";
}

// A key naming no curve point fails every check; a secret whose second half is not its own
// public key signs something the real key does not accept.
TEST(Ed25519, BadKeys) {
  const Vector& v = kVectors[1];
  const std::string msg = ZRNHEXDEC(v.message_hex);
  const TEdSig sig = from_hex<64>(v.sig);
  // y = 2 has no x on the curve (2^2 - 1)/(2^2 d + 1) is not a square.
  TEdPublic bad{};
  bad[0] = 2;
  EXPECT_FALSE(ED25519VERIFYDETACHED(msg, sig, bad));
  TEdPublic pub;
  TEdSecret secret;
  ED25519KEYPAIRFROMSEED(from_hex<32>(v.seed), pub, secret);
  // Byte 40 is byte 8 of the stored public half; the seed in bytes 0 to 31 stays intact.
  secret[40] ^= 1;
  EXPECT_FALSE(ED25519VERIFYDETACHED(msg, ED25519SIGNDETACHED(msg, secret), pub));
}

// Regression: signing one message under a seed with two different stored public halves gave
// two signatures sharing r, from which the secret scalar follows. Such a key now signs nothing.
TEST(Ed25519, MismatchedPublicHalfSignsNothing) {
  const Vector& v = kVectors[1];
  TEdPublic pub;
  TEdSecret secret;
  ED25519KEYPAIRFROMSEED(from_hex<32>(v.seed), pub, secret);
  TEdSecret other = secret;
  // Byte 63 is the last byte of the public half. Both secrets now share a seed, and with it the
  // secret scalar and the nonce prefix, and differ only in the public key that goes into the
  // challenge hash.
  other[63] ^= 0x20;
  const TEdSig a = ED25519SIGNDETACHED("m", secret);
  const TEdSig b = ED25519SIGNDETACHED("m", other);
  // The refusal shows as a signature of 64 zero bytes, not as an exception or a status.
  EXPECT_EQ(b, TEdSig{});
  // The first 32 bytes are R. Equal R values with different S values for one message are what
  // would give the scalar away.
  EXPECT_NE(std::vector<uint8_t>(a.begin(), a.begin() + 32),
            std::vector<uint8_t>(b.begin(), b.begin() + 32));
  TEdPublic other_pub;
  std::copy(other.begin() + 32, other.end(), other_pub.begin());
  // The zero signature must not pass as a valid one, neither under the altered public half nor
  // under the real key.
  EXPECT_FALSE(ED25519VERIFYDETACHED("m", b, other_pub));
  EXPECT_FALSE(ED25519VERIFYDETACHED("m", b, pub));
}

// Random seeds and messages: our signatures equal OpenSSL's (Ed25519 is deterministic) and
// each side accepts the other's.
TEST(Ed25519, MatchesOpenSsl) {
  // A fixed seed makes every run use the same 40 cases; message lengths run from 0 to 299.
  std::mt19937 rng(6);
  for (int i = 0; i < 40; ++i) {
    TEdSeed seed;
    for (auto& b : seed) b = uint8_t(rng());
    std::string msg(rng() % 300, '\0');
    for (auto& ch : msg) ch = static_cast<char>(rng());
    // OpenSSL's raw Ed25519 private key is the 32-byte seed, not the 64-byte secret with the
    // public key appended.
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), 32);
    ASSERT_NE(key, nullptr);
    TEdPublic ref_pub;
    size_t len = 32;
    EVP_PKEY_get_raw_public_key(key, ref_pub.data(), &len);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing; OpenSSL then signs the whole
    // message in one EVP_DigestSign call, with no update steps.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    TEdSig ref_sig;
    // len is the buffer size on the way in and the bytes written on the way out. It still holds 32
    // from the public key, too small for a signature.
    len = 64;
    EVP_DigestSign(ctx, ref_sig.data(), &len, reinterpret_cast<const uint8_t*>(msg.data()),
                   msg.size());
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);

    TEdPublic pub;
    TEdSecret secret;
    ED25519KEYPAIRFROMSEED(seed, pub, secret);
    EXPECT_EQ(pub, ref_pub) << "random." << i;
    // Equal bytes also settle that OpenSSL would accept our signature, so only the check of its
    // signature by our code remains.
    EXPECT_EQ(ED25519SIGNDETACHED(msg, secret), ref_sig) << "random." << i;
    EXPECT_TRUE(ED25519VERIFYDETACHED(msg, ref_sig, ref_pub)) << "random." << i;
  }
}

}  // namespace
}  // namespace zrn
