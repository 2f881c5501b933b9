// Hex, Base64 and Base64url text forms.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto/encoding.h"

namespace zrn {
namespace {

using namespace std::string_literals;

// Hex decoding skips TAB/LF/CR/blank anywhere, even inside a pair, and refuses anything else
// or an odd digit count as a whole.
TEST(Encoding, HexDecode) {
  const struct {
    const char* label;
    std::string text, bytes;
  } rows[] = {
      {"hex.spaced", "0A 0b", "\x0a\x0b"},
      {"hex.split_pair", "0 A", "\x0a"},
      {"hex.all_blanks", "\t\r\n 0\r\n0ff\t", "\x00\xff"s},
      {"hex.upper", "ABCDEF", "\xab\xcd\xef"},
      {"hex.odd", "abc", ""},
      {"hex.foreign", "0g", ""},
      {"hex.foreign_late", "0011zz", ""},
      {"hex.empty", "", ""},
      {"hex.blank_only", "  \t", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(ZRNHEXDEC(r.text), r.bytes) << r.label;
  EXPECT_EQ(ZRNHEXENC("\xab"), "ab");
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(ZRNHEXDEC(ZRNHEXENC(all)), all);
}

// The strict form test counts fill characters and refuses data after them.
TEST(Encoding, Base64Valid) {
  const struct {
    const char* label;
    const char* text;
    bool valid;
  } rows[] = {
      {"valid.empty", "", false},          {"valid.fill2", "AA==", true},
      {"valid.crlf", "AA==\r\n", true},    {"valid.inner_break", "QUJD\r\nREVG", true},
      {"valid.fill3", "A===", false},      {"valid.data_after_fill", "AA=A", false},
      {"valid.length", "AAA", false},      {"valid.url_chars", "AA-_", false},
      {"valid.only_blanks", " \r\n", false}, {"valid.plain", "QUJD", true},
      {"valid.fill_then_group", "AA==AAAA", false},
  };
  for (const auto& r : rows) EXPECT_EQ(ZRNB64VALID(r.text), r.valid) << r.label;
}

// Encoding matches OpenSSL for every tail length; the lenient decoder reverses it and skips
// line breaks.
TEST(Encoding, Base64RoundTrip) {
  std::mt19937 rng(5);
  for (size_t n = 0; n < 70; ++n) {
    std::string data(n, '\0');
    for (auto& c : data) c = static_cast<char>(rng());
    std::string ref(4 * ((n + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(ref.data()),
                                    reinterpret_cast<const unsigned char*>(data.data()), int(n));
    ref.resize(size_t(len));
    const std::string enc = base64_encode(data);
    EXPECT_EQ(enc, ref) << "len." << n;
    EXPECT_EQ(base64_decode(enc), data) << "len." << n;
    std::string broken = enc;
    for (size_t i = 5; i < broken.size(); i += 7) broken.insert(i, "\r\n");
    EXPECT_EQ(base64_decode(broken), data) << "broken.len." << n;
  }
  EXPECT_EQ(base64_decode("QUI"), "AB");  // missing fill still decodes
}

// Base64url: trimmed, no fill accepted, length 1 mod 4 refused.
TEST(Encoding, Base64Url) {
  const struct {
    const char* label;
    const char* text;
    bool ok;
    std::string bytes;
  } rows[] = {
      {"url.empty", "", true, ""},          {"url.single", "A", false, ""},
      {"url.two", "AA", true, "\x00"s},     {"url.trimmed", "  AA \r\n", true, "\x00"s},
      {"url.fill", "AA==", false, ""},      {"url.inner_blank", "A A", false, ""},
      {"url.alphabet", "-_-_", true, "\xfb\xff\xbf"}, {"url.standard_plus", "+/+/", false, ""},
  };
  for (const auto& r : rows) {
    std::string out = "junk";
    EXPECT_EQ(ZRNB64URLDEC(r.text, out), r.ok) << r.label;
    EXPECT_EQ(out, r.bytes) << r.label;
  }
  EXPECT_EQ(ZRNB64URLENC("\xfb\xff\xbf"), "-_-_");
  EXPECT_EQ(ZRNB64URLENC("x"), "eA");
  EXPECT_EQ(ZRNB64URLENC(""), "");
}

}  // namespace
}  // namespace zrn
