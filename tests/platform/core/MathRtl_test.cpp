// Rounding with halves to even, truncation, fractional parts, MulDiv and powers.
#include "platform/core/MathRtl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"

namespace quor {
namespace {

TEST(MathRtl, RoundHalvesToEven) {
  // In double arithmetic, 0.49999999999999994 + 0.5 gives 1, so rounding by adding a half and
  // flooring would miss the 0 expected here.
  const struct { long double x; int64_t r; } cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},    {-0.5, 0},   {-1.5, -2}, {-2.5, -2},
      {0.49999999999999994, 0}, {2.5000000000000004, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000},
      {4503599627370497.0, 4503599627370497}, {0, 0}, {-0.0, 0}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.r) << static_cast<double>(c.x);
  // Extended precision halves as well.
  EXPECT_EQ(Round(4611686018427387904.5L), 4611686018427387904);
  // -2^63 is a valid result while +2^63 is already out of range, so the two bounds are not
  // symmetric.
  EXPECT_EQ(Round(-9223372036854775808.0L), std::numeric_limits<int64_t>::min());
}

// The last case is below 2^63 but is a tie whose even neighbour is 2^63 itself, so the range must
// hold for the rounded value, not just the input.
TEST(MathRtl, RoundAndTruncRaiseOutsideInt64) {
  const long double bad[] = {std::numeric_limits<long double>::quiet_NaN(),
                             std::numeric_limits<long double>::infinity(),
                             -std::numeric_limits<long double>::infinity(),
                             9223372036854775808.0L, 1e19L, -9223372036854775810.0L};
  for (long double x : bad) {
    EXPECT_THROW(Round(x), EInvalidOp);
    EXPECT_THROW(Trunc(x), EInvalidOp);
  }
  // Halves at the top round past the range.
  EXPECT_THROW(Round(9223372036854775807.5L), EInvalidOp);
}

TEST(MathRtl, TruncFracIntKeepTheSign) {
  // Both parts lie on x's side of zero and add up to x: -2.75 splits into -2 and -0.75, where
  // flooring would give -3 and 0.25.
  const struct { double x, integer, frac; int64_t t; } cases[] = {
      {2.75, 2, 0.75, 2}, {-2.75, -2, -0.75, -2}, {-0.5, -0.0, -0.5, 0}, {3, 3, 0, 3}, {1e17, 1e17, 0, 100000000000000000}};
  for (const auto& c : cases) {
    EXPECT_EQ(Trunc(c.x), c.t) << c.x;
    EXPECT_EQ(Int(c.x), c.integer) << c.x;
    EXPECT_EQ(Frac(c.x), c.frac) << c.x;
  }
  EXPECT_EQ(Frac(-2.5L), -0.5L);
}

TEST(MathRtl, CeilFloor) {
  EXPECT_EQ(Ceil(1.2), 2);
  EXPECT_EQ(Ceil(-1.2), -1);
  EXPECT_EQ(Floor(-1.2), -2);
  EXPECT_EQ(Floor(3.0), 3);
  // 3e9 fits int64_t but not a 32-bit int, so Ceil has a narrower range than Round and Trunc.
  EXPECT_THROW(Ceil(3e9), EInvalidOp);
  EXPECT_THROW(Floor(std::nan("")), EInvalidOp);
}

TEST(MathRtl, MulDivRoundsHalfAwayFromZero) {
  // A zero divisor and a quotient too large for int both give -1. So does -1 * 1 / 2, rounded from
  // -0.5, so the result alone does not reveal a failure.
  const struct { int a, b, c, r; } cases[] = {
      {1, 1, 2, 1},     {-1, 1, 2, -1},   {1, -1, -2, 1},  {3, 1, 4, 1},   {5, 1, 4, 1},
      {7, 1, 4, 2},     {-7, 1, 4, -2},   {10, 10, 3, 33}, {10, 20, 3, 67},
      // The product needs 64 bits.
      {2000000000, 1500000000, 2000000000, 1500000000},
      {100, 5, 0, -1},  {2147483647, 2, 1, -1}, {-2147483647 - 1, 1, 1, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MathRtl, PowerAndIntPower) {
  EXPECT_EQ(IntPower(2, 10), 1024);
  EXPECT_EQ(IntPower(2, -2), 0.25);
  EXPECT_EQ(IntPower(-3, 3), -27);
  EXPECT_EQ(IntPower(0, 0), 1);
  EXPECT_EQ(Power(-2, 3), -8);  // a whole exponent allows a negative base
  EXPECT_EQ(Power(5, 0), 1);
  EXPECT_EQ(Power(0, 2.5), 0);
  EXPECT_NEAR(Power(2, 0.5), std::sqrt(2.0), 1e-15);
  // 1.0 / 3 is not whole, so the negative base raises even though -8 has a real cube root.
  EXPECT_THROW(Power(-8, 1.0 / 3), EInvalidOp);
  EXPECT_THROW(Power(0, -1), EZeroDivide);
}

TEST(MathRtl, NanAndInfinityTests) {
  EXPECT_TRUE(IsNan(std::nan("")));
  EXPECT_FALSE(IsNan(1.0));
  EXPECT_TRUE(IsInfinite(-HUGE_VAL));
  EXPECT_TRUE(IsInfinite(HUGE_VALL));
  EXPECT_FALSE(IsInfinite(std::nan("")));
}

}  // namespace
}  // namespace quor
