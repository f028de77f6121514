// The process-wide generator: its exact sequence from a seed and the range of Random(n).
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace quor {
namespace {

// Seeds from 0 worked out by hand: 1, 134775813 + 1, then (s * 134775813 + 1) mod 2^32.
constexpr uint32_t kSeeds[] = {1u, 134775814u, 3698175007u, 870078620u, 1172187917u};

TEST(Random, SequenceFromSeedZero) {
  RandSeed = 0;
  for (uint32_t s : kSeeds) {
    const double u = Random();
    EXPECT_EQ(static_cast<uint32_t>(RandSeed), s);
    EXPECT_EQ(u, s / 4294967296.0);
  }
  // The seed is signed 32 bits: 3698175007 wrapped.
  RandSeed = 0;
  Random(), Random(), Random();
  EXPECT_EQ(RandSeed, static_cast<int32_t>(3698175007u - 4294967296u));
}

TEST(Random, RangeTakesHighBitsOfProduct) {
  RandSeed = 0;
  const int expected[] = {0, 31, 861, 202, 272};  // (seed * 1000) >> 32
  for (int e : expected) EXPECT_EQ(Random(1000), e);
}

TEST(Random, SameSeedRepeatsAndValuesStayInRange) {
  RandSeed = 12345;
  std::set<int> seen;
  double first = Random();
  for (int i = 0; i < 5000; ++i) {
    const int r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen.insert(r);
    const double u = Random();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(seen.size(), 7u);
  RandSeed = 12345;
  EXPECT_EQ(Random(), first);
}

TEST(Random, NonPositiveRangeGivesZeroButAdvances) {
  RandSeed = 0;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(static_cast<uint32_t>(RandSeed), kSeeds[1]);
}

TEST(Random, RandomizeSeedsFromTheClock) {
  RandSeed = 0;
  Randomize();
  EXPECT_NE(RandSeed, 0);  // 0 has a chance of 2^-32
}

}  // namespace
}  // namespace quor
