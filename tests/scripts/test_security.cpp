// The security @functions in a packed application: digests, MACs and encodings against
// published vectors, Ed25519 with the RFC 8032 keys, ES256 with the RFC 6979 key, sealed
// strings and UUIDs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

struct Row {
  const char* label;
  const char* expr;
  const char* out;
};

// Runs every row's expression in one script, one output line each, and compares by label.
void check_rows(const std::vector<Row>& rows, const std::string& prelude = "") {
  std::string source = prelude;
  for (const Row& row : rows) source += std::string("WRITELINE CONSOLE,[") + row.expr + "]\n";
  const ScriptRun r = run_script(source);
  ASSERT_TRUE(r.packed) << r.pack_output;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  size_t at = 0;
  for (const Row& row : rows) {
    const size_t end = r.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << row.label << ": output ended early: " << r.out;
    EXPECT_EQ(r.out.substr(at, end - at), std::string("[") + row.out + "]") << row.label;
    at = end + 2;
  }
  EXPECT_EQ(at, r.out.size()) << r.out;
}

// Digests and MACs give lower-case hex of the published values (FIPS 180, RFC 1321, RFC 4231);
// the *HEX modes take their message and key as hex; the mode word is upper-cased.
TEST(SecurityScripts, DigestsAndMacs) {
  check_rows({
      {"md5.abc", "@ENCRYPT(abc,MD5)", "900150983cd24fb0d6963f7d28e17f72"},
      {"md5.lower_mode", "@ENCRYPT(abc,md5)", "900150983cd24fb0d6963f7d28e17f72"},
      {"crc.abc", "@ENCRYPT(abc,CRC)", "352441c2"},
      {"crc.leading_zeros_kept", "@ENCRYPT(ae,CRC)", "00e7ddce"},
      {"sha1.abc", "@ENCRYPT(abc,SHA1)", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"sha256.abc", "@ENCRYPT(abc,SHA256)",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"sha512.abc", "@ENCRYPT(abc,SHA512)",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"sha256hex.empty_is_no_bytes", "@ENCRYPT(,SHA256HEX)",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"sha256hex.decoded", "@ENCRYPT(616263,SHA256HEX)",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"sha512hex.decoded", "@ENCRYPT(616263,SHA512HEX)",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"hmac256.rfc4231_2", "@ENCRYPT(what do ya want for nothing?,HMAC256,Jefe)",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"hmac512.rfc4231_2", "@ENCRYPT(what do ya want for nothing?,HMAC512,Jefe)",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
       "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {"hmac256hex.rfc4231_1",
       "@ENCRYPT(4869205468657265,HMAC256HEX,0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b)",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"hmac512hex.rfc4231_1",
       "@ENCRYPT(4869205468657265,HMAC512HEX,0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b)",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
       "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
  });
}

// Base64 (RFC 4648 vectors), Base64url without fill, hex, and the conversions between them;
// decoders of bad input give the empty text.
TEST(SecurityScripts, Encodings) {
  check_rows({
      {"b64.foob", "@ENCRYPT(foob,B64)", "Zm9vYg=="},
      {"b64.fooba", "@ENCRYPT(fooba,B64)", "Zm9vYmE="},
      {"b64.foobar", "@ENCRYPT(foobar,B64)", "Zm9vYmFy"},
      {"b64dec.foobar", "@ENCRYPT(Zm9vYmFy,B64DEC)", "foobar"},
      {"b64dec.skips_foreign", "@ENCRYPT(Zm9v*YmE=,B64DEC)", "fooba"},
      {"b64url.no_fill", "@ENCRYPT(@ENCRYPT(fbff,HEXDEC),B64URL)", "-_8"},
      {"b64urldec.back", "@ENCRYPT(@ENCRYPT(-_8,B64URLDEC),HEX)", "fbff"},
      {"b64urldec.fill_refused", "@ENCRYPT(Zg==,B64URLDEC)", ""},
      {"hex.abc", "@ENCRYPT(abc,HEX)", "616263"},
      {"hexdec.abc", "@ENCRYPT(616263,HEXDEC)", "abc"},
      {"hexdec.upper_digits", "@ENCRYPT(4A4b,HEXDEC)", "JK"},
      {"hexdec.bad", "@ENCRYPT(zz,HEXDEC)", ""},
      {"b64hex.valid", "@ENCRYPT(Zm9vYmFy,B64HEX)", "666f6f626172"},
      {"b64hex.invalid", "@ENCRYPT(Zm9v*YmFy,B64HEX)", ""},
      {"hexb64.valid", "@ENCRYPT(666f6f626172,HEXB64)", "Zm9vYmFy"},
      {"hexb64.bad", "@ENCRYPT(6x,HEXB64)", ""},
  });
}

// RFC 8032 section 7.1 tests 1 and 2: public keys and signatures from the seeds; a signature
// verifies only for its own message and key.
TEST(SecurityScripts, Ed25519) {
  const std::string prelude =
      "%A = 9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60\n"
      "%B = 4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb\n"
      "%P = d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\n"
      "%Q = 3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c\n"
      "%S = 92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
      "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00\n";
  check_rows(
      {
          {"sign.test1_public", "@SIGN(,%A,pub)", "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"},
          {"sign.test1_empty_message", "@SIGN(,%A)",
           "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bac"
           "c61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
          {"sign.test2_public", "@SIGN(r,%B,PUB)", "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"},
          {"sign.test2", "@SIGN(r,%B)",
           "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e"
           "458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
          {"sign.upper_case_seed", "@EQUAL(@SIGN(r,@UPPER(%B)),%S)", "1"},
          {"verify.good", "@VERIFY(r,%S,%Q)", "1"},
          {"verify.other_message", "@VERIFY(s,%S,%Q)", ""},
          {"verify.other_key", "@VERIFY(r,%S,%P)", ""},
          {"verify.round_trip", "@VERIFY(hello world,@SIGN(hello world,%A),%P)", "1"},
      },
      prelude);
}

// ES256 with the RFC 6979 A.2.5 key: deterministic signature as hex and as Base64url; a bad key
// gives the empty text.
TEST(SecurityScripts, Es256) {
  const std::string prelude =
      "%K = -----BEGIN EC PRIVATE KEY-----\\nMDECAQEEIMmvqdhFunUWa1whV2ex1pNOUMPbNuibEnuKYisSD2cho"
      "AoGCCqGSM49AwEH\\n-----END EC PRIVATE KEY-----\n";
  check_rows(
      {
          {"es256.hex", "@ENCRYPT(sample,ES256,%K)",
           "efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
           "f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8"},
          {"es256.url", "@ENCRYPT(sample,ES256URL,%K)",
           "79SLKqy2qP0RQN2c1F6B1p0sh3tWqvmRw00OqE6vNxb3yxyULWV8QdQ2x6G24p9l8-kA27mv9AZNxKsvhDrNqA"},
          {"es256.bad_key", "@ENCRYPT(sample,ES256,nokey)", ""},
      },
      prelude);
}

// Sealing and opening: the right password gives the text back with OK true, a wrong one the
// empty text with OK false; RESEAL moves a sealed or AES-encrypted text to a new password.
TEST(SecurityScripts, SealOpenReseal) {
  const ScriptRun r = run_script(
      "%S = @SEAL(secret text,pw1)\n"
      "WRITELINE CONSOLE,[@SUBSTR(%S,1,5)][@OPEN(%S,pw1)][@OK()]\n"
      "%P = @OPEN(%S,pw2)\n%O = @OK()\nWRITELINE CONSOLE,[%P][%O]\n"
      "WRITELINE CONSOLE,[@OPEN(@TAB()%S@CR()@LF(),pw1)][@OK()]\n"
      "%T = @RESEAL(%S,pw1,pw2)\n"
      "%O = @OK()\nWRITELINE CONSOLE,[%O][@OPEN(%T,pw2)][@OPEN(%T,pw1)]\n"
      "%U = @RESEAL(%S,bad,pw2)\n"
      "%O = @OK()\nWRITELINE CONSOLE,[%O][%U]\n"
      "%V = @RESEAL(@ENCRYPT(old data,AES,pp),pp,new)\n"
      "%O = @OK()\nWRITELINE CONSOLE,[%O][@OPEN(%V,new)]\n"
      "%W = @RESEAL(%S,pw1)\n"
      "WRITELINE CONSOLE,[@OPEN(%W,pw1)]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "[zrn1.][secret text][1]\r\n"
            "[][]\r\n"
            "[secret text][1]\r\n"
            "[1][secret text][]\r\n"
            "[][]\r\n"
            "[1][old data]\r\n"
            "[secret text]\r\n");
}

// Passphrase encryption round trips in both ciphers; a wrong passphrase gives the empty text
// and no error.
TEST(SecurityScripts, PassphraseModes) {
  check_rows({
      {"aes.round_trip", "@ENCRYPT(@ENCRYPT(plain words,AES,k1),AESDEC,k1)", "plain words"},
      {"aes.wrong_passphrase", "@ENCRYPT(@ENCRYPT(plain words,AES,k1),AESDEC,k2)", ""},
      {"aes.fresh_salt", "@EQUAL(@ENCRYPT(x,AES,k),@ENCRYPT(x,AES,k))", ""},
      {"bf.round_trip", "@ENCRYPT(@ENCRYPT(plain words,BF,k1),BFDEC,k1)", "plain words"},
      {"bf.wrong_passphrase", "@ENCRYPT(@ENCRYPT(plain words,BF,k1),BFDEC,k2)", ""},
  });
}

// @UUID: 36 characters, lower-case hex groups 8-4-4-4-12, version 4, variant 8/9/a/b, and a
// new value each call; arguments are read and leave nothing in the line.
TEST(SecurityScripts, UuidFormat) {
  const ScriptRun r = run_script(
      "WRITELINE CONSOLE,@UUID()\nWRITELINE CONSOLE,@UUID(ignored,args)\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.out.size(), 2u * 38) << r.out;
  const std::string a = r.out.substr(0, 36);
  const std::string b = r.out.substr(38, 36);
  for (const std::string& u : {a, b}) {
    for (size_t i = 0; i < u.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(u[i], '-') << u;
      } else {
        EXPECT_NE(std::string("0123456789abcdef").find(u[i]), std::string::npos) << u;
      }
    }
    EXPECT_EQ(u[14], '4') << u;
    EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos) << u;
  }
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace zrn::test
