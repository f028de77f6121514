// Tests of the random generators and the elementary functions of Quor_math1. The generators are
// replayed against the platform's uniform generator from a fixed RandSeed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "math/Quor_math1.h"
#include "platform/core/Random.h"

namespace quor {
namespace {

// Leaves GRandom with no cached value, whatever earlier calls did.
void DrainGauss() {
  const int32_t before = RandSeed;
  GRandom();
  if (RandSeed != before) GRandom();  // a fresh pair was drawn; take its cached half
}

TEST(Math1Random, BRandom) {
  RandSeed = 42;
  EXPECT_TRUE(BRandom(1.0));
  EXPECT_TRUE(BRandom(2.5));
  EXPECT_EQ(RandSeed, 42);  // p >= 1 draws nothing
  EXPECT_FALSE(BRandom(0.0));
  EXPECT_FALSE(BRandom(-1.0));

  RandSeed = 42;
  std::vector<double> u;
  for (int i = 0; i < 200; ++i) u.push_back(Random());
  RandSeed = 42;
  for (int i = 0; i < 200; ++i) ASSERT_EQ(BRandom(0.3), u[static_cast<size_t>(i)] < 0.3) << i;
}

TEST(Math1Random, CRandomIsCauchyOfTheUniformDraw) {
  RandSeed = 7;
  const double u = Random();
  RandSeed = 7;
  EXPECT_DOUBLE_EQ(CRandom(2, 3), 2 + 3 * std::tan(std::numbers::pi * (u - 0.5)));
}

// Two calls use one accepted pair of uniform numbers: the second value comes from the cache.
// From seed 123 the first two pairs lie outside the unit circle; the values come from the
// generator's definition (seed*134775813+1 mod 2^32, u = seed/2^32) and the polar method:
//   /usr/bin/python3 -c "import math; s=123
//   def u():
//     global s; s=(s*134775813+1)%2**32; return s/2**32
//   while True:
//     a,b=2*u()-1,2*u()-1; q=a*a+b*b
//     if 0<q<1: break
//   f=math.sqrt(-2*math.log(q)/q); print(repr(b*f),repr(a*f),s)"
TEST(Math1Random, GRandomPolarPairs) {
  DrainGauss();
  RandSeed = 123;
  EXPECT_DOUBLE_EQ(GRandom(), -1.1268959373866545);
  EXPECT_EQ(RandSeed, 1104610965);  // six draws
  EXPECT_DOUBLE_EQ(GRandom(), -0.8488456584365411);
  EXPECT_EQ(RandSeed, 1104610965);  // nothing drawn for the cached value
}

TEST(Math1Random, GRandomIsStandardNormal) {
  DrainGauss();
  RandSeed = 2024;
  const int n = 200000;
  double s = 0, q = 0;
  int beyond2 = 0;
  for (int i = 0; i < n; ++i) {
    const double g = GRandom();
    s += g;
    q += g * g;
    if (std::fabs(g) > 2) ++beyond2;
  }
  EXPECT_NEAR(s / n, 0, 0.01);
  EXPECT_NEAR(q / n, 1, 0.01);
  EXPECT_NEAR(static_cast<double>(beyond2) / n, 0.0455, 0.002);
}

TEST(Math1Random, LongRandReferenceSequences) {
  struct {
    int Seed;
    double First, Second, Third;
  } const cases[] = {
      {12345, 0.9918772283555497, 0.7858948414495446, 0.2971496983237336},
      {-7, 0.05906895934284684, 0.7702409555579002, 0.6838327377594726},
      {INT_MIN, 0.38351777806779497, 0.3710590321710132, 0.3400243243337062},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LongRand(c.Seed), c.First) << c.Seed;
    EXPECT_DOUBLE_EQ(LongRand(0), c.Second) << c.Seed;  // 0 continues the sequence
    EXPECT_DOUBLE_EQ(LongRand(0), c.Third) << c.Seed;
  }
}

// A seed that is a multiple of 990923 would zero all three states, and a zero state stays zero:
// the generator must keep producing varied values instead.
TEST(Math1Random, LongRandNeverSticksAtZero) {
  for (int seed : {990923, -990923, 2 * 990923}) {
    std::set<double> seen;
    for (int i = 0; i < 100; ++i) {
      const double v = LongRand(i == 0 ? seed : 0);
      ASSERT_GE(v, 0.0);
      ASSERT_LT(v, 1.0);
      seen.insert(v);
    }
    EXPECT_GT(seen.size(), 90u) << seed;
  }
}

TEST(Math1Random, LongRandIsUniform) {
  LongRand(99);
  const int n = 100000;
  std::vector<int> bins(10);
  for (int i = 0; i < n; ++i) ++bins[static_cast<size_t>(LongRand(0) * 10)];
  for (int b : bins) EXPECT_NEAR(b, n / 10, 500);
}

TEST(Math1Elementary, Logarithms) {
  EXPECT_EQ(lg(1000), 3);
  EXPECT_EQ(lg(1), 0);
  EXPECT_DOUBLE_EQ(lg(2), 0.30102999566398120);
  EXPECT_EQ(ld(8), 3);
  EXPECT_EQ(ld(1024), 10);
  EXPECT_DOUBLE_EQ(ld(3), 1.5849625007211562);
  for (double x : {0.0, -1.0, -1e-300}) {
    EXPECT_EQ(lg(x), 0) << x;
    EXPECT_EQ(ld(x), 0) << x;
  }
}

TEST(Math1Elementary, HyperbolicAndCircular) {
  for (double x : {-3.0, -0.5, 0.25, 1.0, 10.0}) {
    EXPECT_NEAR(quor::sinh(x), std::sinh(x), 1e-14 * std::cosh(x)) << x;
    EXPECT_DOUBLE_EQ(quor::cosh(x), std::cosh(x)) << x;
    EXPECT_NEAR(tgh(x), std::tanh(x), 1e-15) << x;
  }
  // Far out the exponential overflows or vanishes; tgh still gives +-1, not NaN.
  EXPECT_EQ(tgh(1000), 1);
  EXPECT_EQ(tgh(-1000), -1);
  EXPECT_DOUBLE_EQ(tg(std::numbers::pi / 4), 1);
  EXPECT_DOUBLE_EQ(cot(std::numbers::pi / 4), 1);
  EXPECT_DOUBLE_EQ(tg(-1.0), std::tan(-1.0));
  EXPECT_EQ(tg(0), 0);
  EXPECT_EQ(cot(0), 0);  // the sine is exactly 0
}

TEST(Math1Elementary, SignumMinMax) {
  EXPECT_EQ(Signum(-2), -1);
  EXPECT_EQ(Signum(0), 1);
  EXPECT_EQ(Signum(-0.0), 1);
  EXPECT_EQ(Signum(1e-300), 1);
  EXPECT_EQ(Min(1, 2), 1);
  EXPECT_EQ(Min(2, 1), 1);
  EXPECT_EQ(Max(1, 2), 2);
  EXPECT_EQ(Max(2, 1), 2);
  // Ties give the first argument: +0 and -0 are equal.
  EXPECT_FALSE(std::signbit(Min(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(Min(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(Max(-0.0, 0.0)));
}

}  // namespace
}  // namespace quor
