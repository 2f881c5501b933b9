#include <gtest/gtest.h>

#include <string>

#include "crypto/encoding.h"
#include "crypto/hmac.h"
#include "crypto/seal.h"

namespace zrn {
namespace {

// Each seal costs a 32 MiB scrypt run, so the texts are made once.
class Seal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_empty = new std::string(ZRNSEAL("pw", ""));
    s_text = new std::string(ZRNSEAL("pw", "the sealed text"));
  }
  static void TearDownTestSuite() {
    delete s_empty;
    delete s_text;
  }
  static std::string body(const std::string& sealed) { return base64_decode(sealed.substr(5)); }
  static std::string reseal_body(const std::string& raw) { return "zrn1." + base64_encode(raw); }

  static std::string* s_empty;
  static std::string* s_text;
};
std::string* Seal::s_empty;
std::string* Seal::s_text;

// Layout: prefix, header 01 01 0F 08 01, salt, cipher text as long as the plain text, 32-byte MAC.
TEST_F(Seal, LayoutAndRoundTrip) {
  ASSERT_TRUE(ZRNISSEALED(*s_empty));
  const std::string raw = body(*s_empty);
  EXPECT_EQ(raw.size(), 53u);
  EXPECT_EQ(ZRNHEXENC(raw.substr(0, 5)), "01010f0801");
  EXPECT_EQ(body(*s_text).size(), 53u + 15);
  std::string plain = "junk";
  EXPECT_TRUE(ZRNOPEN("pw", *s_empty, plain));
  EXPECT_EQ(plain, "");
  EXPECT_TRUE(ZRNOPEN("pw", *s_text, plain));
  EXPECT_EQ(plain, "the sealed text");
  const std::string again = ZRNSEAL("pw", "the sealed text");
  EXPECT_NE(again, *s_text);
  EXPECT_TRUE(ZRNOPEN("pw", again, plain));
  EXPECT_EQ(plain, "the sealed text");
  // Line breaks inside the Base64 body are allowed.
  std::string wrapped = *s_text;
  wrapped.insert(20, "\r\n");
  wrapped.insert(40, "\n ");
  EXPECT_TRUE(ZRNOPEN("pw", wrapped, plain));
  EXPECT_EQ(plain, "the sealed text");
}

// A wrong password, a changed byte anywhere, a capitalised prefix or a short body answer false
// with an empty plain text.
TEST_F(Seal, RefusesWrongPasswordAndDamage) {
  std::string plain = "junk";
  EXPECT_FALSE(ZRNOPEN("Pw", *s_text, plain));
  EXPECT_EQ(plain, "");
  const std::string raw = body(*s_text);
  for (std::size_t pos : {std::size_t{2}, std::size_t{5}, std::size_t{20}, std::size_t{21}, std::size_t{35},
                          raw.size() - 32, raw.size() - 1}) {
    std::string bad = raw;
    bad[pos] ^= 0x01;
    plain = "junk";
    EXPECT_FALSE(ZRNOPEN("pw", reseal_body(bad), plain)) << pos;
    EXPECT_EQ(plain, "") << pos;
  }
  EXPECT_FALSE(ZRNOPEN("pw", "ZRN1." + s_text->substr(5), plain));
  EXPECT_FALSE(ZRNISSEALED("ZRN1.abcd"));
  EXPECT_FALSE(ZRNOPEN("pw", "zrn1.", plain));
  EXPECT_FALSE(ZRNOPEN("pw", "zrn1.@@@@", plain));
  EXPECT_FALSE(ZRNOPEN("pw", reseal_body(raw.substr(0, 52)), plain));
}

// Header values outside the accepted set are refused before any key is derived. Where the
// stored parameters would demand 2 GiB or more of working memory the text is refused at once.
TEST_F(Seal, RefusesHeadersOutsideBounds) {
  const std::string raw = body(*s_text);
  struct Row {
    const char* label;
    std::size_t pos;
    unsigned char value;
  } rows[] = {
      {"header.version2", 0, 2}, {"header.kdf2", 1, 2}, {"header.logn14", 2, 14}, {"header.logn21", 2, 21},
      {"header.r0", 3, 0},       {"header.r17", 3, 17}, {"header.p0", 4, 0},      {"header.p5", 4, 5},
      {"header.memory_2GiB", 3, 16},
  };
  for (const auto& row : rows) {
    std::string bad = raw;
    bad[row.pos] = static_cast<char>(row.value);
    if (std::string(row.label) == "header.memory_2GiB") bad[2] = 20;
    std::string plain;
    EXPECT_FALSE(ZRNOPEN("pw", reseal_body(bad), plain)) << row.label;
  }
}

}  // namespace
}  // namespace zrn
