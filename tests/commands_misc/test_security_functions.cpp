// Edge cases of the security @functions in-process: which bytes are hashed, the byte scramble
// and its seed, and input that gives the empty result instead of an error.
#include <string>

#include "commands/security/scramble.h"
#include "tests/commands_misc/misc_test_util.h"

namespace zrn::test {
namespace {

std::string eval(const std::string& expr) {
  const RunResult r = run_misc("WRITELINE CONSOLE,[" + expr + "]");
  EXPECT_EQ(r.errno_value, 0) << expr;
  if (r.out.size() < 4) return "<no output>";
  return r.out.substr(1, r.out.size() - 4);
}

// MD5 and CRC hash the Windows-1252 form of the text, the SHA family its UTF-8 bytes; text
// without a Windows-1252 form is hashed as it is.
TEST(SecurityFunctions, HashedBytes) {
  EXPECT_EQ(eval("@ENCRYPT(\xC3\xA9,MD5)"), "3406877694691ddd1dfb0aca54681407");  // byte E9
  EXPECT_EQ(eval("@ENCRYPT(\xC3\xA9,SHA256)"),
            "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
  EXPECT_EQ(eval("@ENCRYPT(\xCE\xB1,MD5)"), "ab410a966ac148e9b78c65c6cdf301fd");  // bytes CE B1
  EXPECT_EQ(eval("@ENCRYPT(\xC3\xA9,CRC)"), eval("@ENCRYPT(@ENCRYPT(e9,HEXDEC),CRC)"));
}

// Failing modes give the empty text and no error: bad hex in a *HEX mode's text or key, a bad
// seed or signature length, a bad hex pair.
TEST(SecurityFunctions, BadInputIsEmpty) {
  const std::string seed(64, 'a');
  const struct {
    const char* label;
    std::string expr;
  } rows[] = {
      {"sha256hex.bad", "@ENCRYPT(zz,SHA256HEX)"},
      {"sha512hex.odd", "@ENCRYPT(abc,SHA512HEX)"},
      {"hmac256hex.bad_key", "@ENCRYPT(6162,HMAC256HEX,xy)"},
      {"hmac512hex.bad_text", "@ENCRYPT(6x,HMAC512HEX,6162)"},
      {"sign.seed_63", "@SIGN(m," + seed.substr(1) + ")"},
      {"sign.seed_65", "@SIGN(m," + seed + "a)"},
      {"sign.bad_pair", "@SIGN(m,g" + seed.substr(1) + ")"},
      {"sign.sign_in_pair", "@SIGN(m,-1" + seed.substr(2) + ")"},
      {"verify.sig_127", "@VERIFY(m," + std::string(127, '0') + "," + seed + ")"},
      {"verify.bad_key_pair", "@VERIFY(m," + std::string(128, '0') + ",zz" + seed.substr(2) + ")"},
      {"verify.zero_signature", "@VERIFY(m," + std::string(128, '0') + "," + seed + ")"},
      {"aesdec.not_base64", "@ENCRYPT(not a cipher text,AESDEC,k)"},
      {"open.not_sealed", "@OPEN(zrn1.AAAA,k)@OK()"},
      {"reseal.garbage", "@RESEAL(garbage,k,n)@OK()"},
  };
  for (const auto& row : rows) EXPECT_EQ(eval(row.expr), "") << row.label;
  EXPECT_EQ(eval("@ENCRYPT(,HMAC256HEX,)"),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");  // empty key and text
}

// The scramble: a numeric mode word seeds it, anything else (a mode word with a typo included)
// uses the build's default seed; scrambling twice gives the text back; every byte of an ASCII
// text turns into a byte of 128 or more before the conversion to UTF-8.
TEST(SecurityFunctions, ByteScramble) {
  const std::string once = eval("@ENCRYPT(Hello world,42)");
  EXPECT_NE(once, "Hello world");
  for (unsigned char c : once) EXPECT_GE(c, 0x80) << once;
  EXPECT_EQ(eval("@ENCRYPT(@ENCRYPT(Hello world,42),42)"), "Hello world");
  EXPECT_NE(eval("@ENCRYPT(Hello world,43)"), once);
  EXPECT_EQ(eval("@ENCRYPT(@ENCRYPT(Hello world,MD),MD)"), "Hello world");
  const std::string default_seed =
      std::to_string(static_cast<int32_t>(scramble_default_seed()));
  EXPECT_EQ(eval("@ENCRYPT(abc,MD)"), eval("@ENCRYPT(abc," + default_seed + ")"));
  EXPECT_EQ(eval("@ENCRYPT(abc,)"), eval("@ENCRYPT(abc,MD)"));
  EXPECT_EQ(eval("@ENCRYPT(abc,$10)"), eval("@ENCRYPT(abc,16)"));
  // Text with no Windows-1252 form is scrambled byte for byte and returned without conversion.
  EXPECT_EQ(eval("@ENCRYPT(\xCE\xB1\xCE\xB2,7)").size(), 4u);
}

// @UUID reads and drops its arguments: a call cut off after a "," that ends the line ends the
// run instead of waiting for the scanner to move on; the arguments of a whole call all go.
TEST(SecurityFunctions, UuidDropsItsArguments) {
  run_misc("%A = @UUID(a,b,\n");  // returning at all is the point
  const RunResult r = run_misc("WRITELINE CONSOLE,[@LEN(@UUID(a,b,c))]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[36]\r\n");
}

}  // namespace
}  // namespace zrn::test
