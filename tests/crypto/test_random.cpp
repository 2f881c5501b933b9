// The script LCG's exact sequence and the system byte source with its failure path.
#include <gtest/gtest.h>

#include <set>

#include "crypto/random.h"

namespace zrn {
namespace {

// The generator's values must stay identical forever: scripts replay sequences from a seed.
TEST(Random, LcgSequence) {
  uint32_t seed = 0;
  EXPECT_EQ(LCGRANDOM(seed, 100), 0u);
  EXPECT_EQ(seed, 1u);
  LCGRANDOM(seed, 100);
  EXPECT_EQ(seed, 134775814u);
  seed = 0xdeadbeef;
  const uint32_t next = 0xdeadbeefu * 134775813u + 1u;
  EXPECT_EQ(LCGRANDOM(seed, 0xffffffffu), uint32_t((uint64_t(next) * 0xffffffffu) >> 32));
  // A negative range acts as its unsigned value.
  uint32_t a = 7, b = 7;
  EXPECT_EQ(LCGRANDOM(a, static_cast<uint32_t>(-1)), LCGRANDOM(b, 0xffffffffu));
  for (uint32_t s = 0; s < 50; ++s) {
    uint32_t x = s, y = s;
    EXPECT_EQ(LCGRANDOM(x, 1), 0u);
    EXPECT_EQ(LCGRANDOM(y, 0), 0u);
    EXPECT_EQ(x, s * 134775813u + 1u);
    EXPECT_EQ(y, x);
  }
}

bool failing_source(void*, size_t) { return false; }
int g_calls = 0;
bool counting_source(void* p, size_t n) {
  ++g_calls;
  memset(p, 0x5a, n);
  return true;
}

TEST(Random, SystemBytes) {
  EXPECT_EQ(ZRNRANDBYTES(16).size(), 16u);
  EXPECT_EQ(ZRNRANDBYTES(100000).size(), 100000u);
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) seen.insert(ZRNRANDBYTES(16));
  EXPECT_EQ(seen.size(), 20u);
}

// Zero or negative counts never touch the source.
TEST(Random, NonPositiveCountSkipsSource) {
  g_calls = 0;
  const RandomSource old = set_random_source(counting_source);
  EXPECT_EQ(ZRNRANDBYTES(0), "");
  EXPECT_EQ(ZRNRANDBYTES(-4), "");
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(ZRNRANDBYTES(3), "ZZZ");
  set_random_source(old);
}

TEST(Random, UnavailableSourceRaises) {
  const RandomSource old = set_random_source(failing_source);
  try {
    ZRNRANDBYTES(16);
    ADD_FAILURE() << "no exception";
  } catch (const EZrnRandom& e) {
    EXPECT_STREQ(e.what(), "system random generator unavailable");
    EXPECT_EQ(e.class_name(), "EZrnRandom");
  }
  set_random_source(old);
  EXPECT_EQ(ZRNRANDBYTES(4).size(), 4u);
}

}  // namespace
}  // namespace zrn
