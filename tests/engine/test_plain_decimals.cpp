// Plain decimals and counters are read a word at a time; a byte-by-byte reading must agree on
// every text, the bytes next to the digits ("/", ":", 0x3A-0x3F, high bytes, NUL) included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/functions/args.h"

namespace zrn::test {
namespace {

bool reference_decimal(std::string_view s, int64_t& v, size_t max_digits) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (first == s.size() || s.size() - first > max_digits) return false;
  int64_t x = 0;
  for (size_t i = first; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    x = x * 10 + (s[i] - '0');
  }
  v = first ? -x : x;
  return true;
}

bool reference_canonical(std::string_view s) {
  int64_t v = 0;
  return !s.empty() && s[0] != '-' && (s[0] != '0' || s.size() == 1) &&
         reference_decimal(s, v, 18);
}

void expect_same_reading(const std::string& s) {
  for (size_t max_digits : {15, 18}) {
    int64_t got = 0, want = 0;
    const bool read = plain_decimal(s, got, max_digits);
    ASSERT_EQ(read, reference_decimal(s, want, max_digits)) << s;
    if (read) {
      ASSERT_EQ(got, want) << s;
    }
  }
  ASSERT_EQ(is_canonical_decimal(s), reference_canonical(s)) << s;
}

TEST(PlainDecimals, WordsAtATimeAgreeWithByteByByte) {
  const std::string alphabet = std::string("0159-/:?@ \x80\xb9", 12) + '\0';
  std::string s;
  // Every text of up to five bytes over the alphabet.
  std::vector<size_t> digit;
  for (size_t len = 0; len <= 5; ++len) {
    digit.assign(len, 0);
    for (;;) {
      s.clear();
      for (size_t d : digit) s += alphabet[d];
      expect_same_reading(s);
      size_t k = 0;
      while (k < len && ++digit[k] == alphabet.size()) digit[k++] = 0;
      if (k == len) break;
    }
  }
  // Longer texts: digits with a sign or not and one odd byte or none, up to beyond 18 digits.
  std::mt19937 rng(27);
  for (int i = 0; i < 200000; ++i) {
    const size_t len = std::uniform_int_distribution<size_t>(6, 21)(rng);
    s.assign(len, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    if (rng() % 3 == 0) s[0] = '-';
    if (rng() % 2 == 0) s[rng() % len] = alphabet[rng() % alphabet.size()];
    expect_same_reading(s);
  }
}

}  // namespace
}  // namespace zrn::test
