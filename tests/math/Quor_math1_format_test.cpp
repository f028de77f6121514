// Tests of the pleasant-number routines of Quor_math1: floor and ceiling, 1-2-5 rounding, scale
// tick parameters and the fixed, exponential and engineering number texts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "math/Quor_math1.h"

namespace quor {
namespace {

TEST(Math1Format, IntNegIntPos) {
  struct {
    double x;
    int Neg, Pos;
  } const cases[] = {
      {-0.5, -1, 0}, {2, 2, 2},   {2.5, 2, 3},   {-2.5, -3, -2}, {0.1, 0, 1},
      {-0.1, -1, 0}, {1e300, INT_MAX, INT_MAX},  {-1e300, INT_MIN, INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntNeg(c.x), c.Neg) << c.x;
    EXPECT_EQ(IntPos(c.x), c.Pos) << c.x;
  }
  EXPECT_EQ(IntNeg(NAN), 0);
  EXPECT_EQ(IntPos(NAN), 0);
}

TEST(Math1Format, Round125Series) {
  struct {
    double x, Nearest, Up, Down;
  } const cases[] = {
      {0, 0, 0, 0},
      {1.49, 1, 2, 1},
      {1.5, 2, 2, 1},
      {2.9, 2, 5, 2},
      {3, 5, 5, 2},
      {7.99, 5, 10, 5},
      {8, 10, 10, 5},
      {9.9, 10, 10, 5},
      {1.01, 1, 2, 1},
      {2.5, 2, 5, 2},
      {5.5, 5, 10, 5},
      {-5.5, -5, -5, -10},
      {-1.5, -2, -1, -2},
      {-1.01, -1, -1, -2},
      {-0.0042, -0.005, -0.002, -0.005},
      {1000, 1000, 1000, 1000},  // exact power of ten is not split
      {0.001, 0.001, 0.001, 0.001},
      {123456, 1e5, 2e5, 1e5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Round125(c.x), c.Nearest) << c.x;
    EXPECT_DOUBLE_EQ(RoundPos125(c.x), c.Up) << c.x;
    EXPECT_DOUBLE_EQ(RoundNeg125(c.x), c.Down) << c.x;
  }
  EXPECT_TRUE(std::isnan(Round125(NAN)));
  EXPECT_TRUE(std::isnan(RoundPos125(NAN)));
  EXPECT_TRUE(std::isnan(RoundNeg125(NAN)));
}

TEST(Math1Format, CalcScalePars) {
  struct {
    int n;
    long double p, q, First, Dist;
    uint16_t Inter;
  } const cases[] = {
      {4, 0, 100, 0, 20, 4},
      {5, 0, 100, 0, 10, 5},
      {5, 100, 0, 100, -10, 5},
      {10, -3, 3, -3, 0.5L, 5},
      {0, 2.5L, 30, 3, 1, 1},
      {0, 2.5L, 5, 3, 1, 5},
      {0, 30, 2.5L, 30, -1, 1},  // a reversed range steps down from its first bound
      {0, -2.5L, -5, -3, -1, 5},
      {2, 0, 10, 0, 2, 4},  // exactly 5 per tick gives steps of 2
      {4, 3.7L, 9.1L, 4, 1, 5},
      {3, 7, 7, 7, 0, 1},
  };
  for (const auto& c : cases) {
    long double first = -99, dist = -99;
    uint16_t inter = 99;
    CalcScalePars(c.n, c.p, c.q, first, dist, inter);
    EXPECT_NEAR(static_cast<double>(dist), static_cast<double>(c.Dist), 1e-12) << c.n << " " << static_cast<double>(c.p);
    EXPECT_NEAR(static_cast<double>(first), static_cast<double>(c.First), 1e-12) << c.n << " " << static_cast<double>(c.p);
    EXPECT_EQ(inter, c.Inter) << c.n << " " << static_cast<double>(c.p);
  }
}

TEST(Math1Format, CalcScaleParsEndsOnFarBoundsAndRejectsNegativeCount) {
  long double first = 0, dist = 0;
  uint16_t inter = 0;
  // Where long double holds 64 bits the unit step is lost in rounding (2^64 + 1 rounds back
  // to 2^64) below this bound; the tick search must still end, near the bound.
  const long double p = std::ldexp(1.0L, 64) + 2;
  CalcScalePars(0, p, 2 * p, first, dist, inter);
  EXPECT_EQ(dist, 1);
  EXPECT_LE(p - first, 2);
  EXPECT_THROW(CalcScalePars(-1, 0, 1, first, dist, inter), EQuorMath1Error);
}

TEST(Math1Format, Strf) {
  EXPECT_EQ(strf(1234.5, 10, 2), "   1234.50");
  EXPECT_EQ(strf(-1.5, 0, 1), "-1.5");
  const std::string e = strf(1234.5, 10, -2);
  EXPECT_EQ(e.size(), 10u);
  EXPECT_EQ(e, " 1.235E+03");
  EXPECT_EQ(strf(-0.00125, 10, -2), "-1.250E-03");
  EXPECT_EQ(strf(1e150, 10, -2), std::string(10, '*'));
  EXPECT_EQ(strf(1e-150, 10, -2), std::string(10, '*'));
  EXPECT_EQ(strf(1234.5, 12, -1), " 1.235E+0003");
}

TEST(Math1Format, EEngStr) {
  struct {
    double x;
    int a;
    const char* Expected;
  } const cases[] = {
      {0.00047, 2, "470u"}, {-2500, 2, "-2.5k"},  {5, 3, "5.00"},    {12345, 3, "12.3k"},
      {12345, -3, "12k3"},  {0, 3, "0.00"},       {0, 1, "0"},       {1000, 3, "1.00k"},
      {4.7e-12, 2, "4.7p"}, {2.2e15, 2, "2200T"}, {999, 3, "999"},
      {-12345, -3, "-12k3"}, {470, -2, "470"},
  };
  for (const auto& c : cases) EXPECT_EQ(EEngStr(c.x, c.a), c.Expected) << c.x << " " << c.a;
}

TEST(Math1Format, MakeEFormat) {
  EXPECT_EQ(MakeEFormat(1234.56, 12, 4), "  0.1235E+04");
  EXPECT_EQ(MakeEFormat(1234.56, 0, 4), " 0.1235E+04");  // width raised to 8: no padding needed
  EXPECT_EQ(MakeEFormat(-0.00123, 12, 3), "  -0.123E-02");
  EXPECT_EQ(MakeEFormat(0, 10, 2), "  0.00E+00");
  EXPECT_EQ(MakeEFormat(5, 8, 1), " 0.50E+01");  // two mantissa digits at least
  EXPECT_EQ(MakeEFormat(1e-9, 12, 4).size(), 12u);
}

}  // namespace
}  // namespace quor
