#include <gtest/gtest.h>

#include "ext-speech/text/word_align.h"

namespace zrn::voice {
namespace {

TEST(WordAlign, SplitDropsEmptyParts) {
  EXPECT_EQ(SPLITWORDS("  hello   world "), (std::vector<std::string>{"hello", "world"}));
  EXPECT_TRUE(SPLITWORDS("   ").empty());
}

TEST(WordAlign, CoverOfStableWords) {
  struct Case {
    const char* a;
    const char* b;
    size_t k;
    size_t distance;
  };
  const Case cases[] = {
      {"", "hello world", 0, 0},
      {"hello world", "hello world how are", 2, 0},
      {"hello world", "hello", 1, 1},
      {"hello wrld", "hello world how", 2, 1},
      {"a b", "x y", 2, 2},          // equal distances: the length of `a` wins
      {"a b c", "x", 1, 3},
      {"hello world", "", 0, 2},
  };
  for (const Case& c : cases) {
    const WordAlignment got = ALIGNWORDS(SPLITWORDS(c.a), SPLITWORDS(c.b));
    EXPECT_EQ(got.k, c.k) << c.a << " / " << c.b;
    EXPECT_EQ(got.distance, c.distance) << c.a << " / " << c.b;
  }
}

TEST(WordAlign, EqualDistanceTakesTheLengthClosestToTheCover) {
  // Prefixes of 1 and 2 words are both at distance 1 from "p q".
  const WordAlignment got = ALIGNWORDS(SPLITWORDS("p q"), SPLITWORDS("p r s"));
  EXPECT_EQ(got.k, 2u);
  EXPECT_EQ(got.distance, 1u);
  // Every prefix of "b a" is at distance 1 from "a": the one-word prefix wins.
  const WordAlignment tie = ALIGNWORDS(SPLITWORDS("a"), SPLITWORDS("b a"));
  EXPECT_EQ(tie.k, 1u);
}

}  // namespace
}  // namespace zrn::voice
