// Tests of the complex-number records: arithmetic, the zero divisor, tolerant comparisons and the
// conversions between rectangular and polar form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "math/Quor_complex.h"

namespace quor {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

void ExpectNear(const TComplex& Got, long double re, long double im, long double tol = 1e-15L) {
  EXPECT_NEAR(static_cast<double>(Got.re), static_cast<double>(re), static_cast<double>(tol));
  EXPECT_NEAR(static_cast<double>(Got.im), static_cast<double>(im), static_cast<double>(tol));
}

// Restores the process-wide tolerance whatever a test does to it.
class ComplexTolerance : public ::testing::Test {
 protected:
  void TearDown() override { CpxNearZero = saved_; }
  long double saved_ = CpxNearZero;
};

TEST(Complex, ConstantsAndRecords) {
  EXPECT_TRUE(CpxIsEqual(COMPLEX_0, Cpx(0, 0)));
  EXPECT_TRUE(CpxIsEqual(COMPLEX_1, Cpx(1, 0)));
  EXPECT_EQ(CpxNearZero, 1e-15L);
  const TComplex c = Cpx(3, -4);
  EXPECT_EQ(c.re, 3);
  EXPECT_EQ(c.im, -4);
  EXPECT_EQ(CpxAbs(c), 5);
  EXPECT_EQ(CpxAbsSqr(c), 25);
}

TEST(Complex, Arithmetic) {
  const TComplex a = Cpx(1, 2), b = Cpx(3, 4);
  struct {
    const char* Name;
    TComplex Got;
    long double re, im;
  } const cases[] = {
      {"add", CpxAdd(a, b), 4, 6},      {"sub", CpxSub(a, b), -2, -2},
      {"mult", CpxMult(a, b), -5, 10},  {"div", CpxDiv(a, b), 0.44L, 0.08L},
      {"conj", CpxConj(a), 1, -2},      {"neg", CpxNeg(a), -1, -2},
      {"i * i", CpxMult(Cpx(0, 1), Cpx(0, 1)), -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectNear(c.Got, c.re, c.im);
  }
  // Division undoes multiplication.
  ExpectNear(CpxDiv(CpxMult(a, b), b), 1, 2);
}

TEST(Complex, DivisionFaults) {
  for (const TComplex& divisor : {COMPLEX_0, Cpx(-0.0L, 0)}) {
    try {
      CpxDiv(Cpx(1, 2), divisor);
      ADD_FAILURE() << "no error";
    } catch (const EQuorComplexError& e) {
      EXPECT_EQ(std::string(e.what()), "CpxDiv: division by zero");
    }
  }
  // A quotient that overflows is a fault of the division too, not a silent infinity.
  const long double big = std::numeric_limits<long double>::max();
  const long double tiny = std::numeric_limits<long double>::min();
  EXPECT_THROW(CpxDiv(Cpx(big, 0), Cpx(tiny, 0)), EQuorComplexError);
  // A tiny but non-zero divisor still divides.
  ExpectNear(CpxDiv(Cpx(1e-300L, 0), Cpx(1e-300L, 0)), 1, 0);
}

TEST_F(ComplexTolerance, NearEqualIsStrict) {
  EXPECT_TRUE(CpxIsNearEqual(Cpx(1, 0), Cpx(1 + 5e-16L, 0)));
  EXPECT_FALSE(CpxIsNearEqual(Cpx(0, 0), Cpx(CpxNearZero, 0)));
  EXPECT_FALSE(CpxIsNearEqual(Cpx(0, 0), Cpx(0, -CpxNearZero)));
  EXPECT_FALSE(CpxIsEqual(Cpx(1, 0), Cpx(1 + 5e-16L, 0)));
}

TEST_F(ComplexTolerance, IsZero) {
  const TComplex small = Cpx(1e-16L, -1e-16L);
  EXPECT_TRUE(CpxIsZero(small));
  EXPECT_FALSE(CpxIsEqual(small, COMPLEX_0));
  EXPECT_TRUE(CpxIsZero(COMPLEX_0));
  EXPECT_FALSE(CpxIsZero(Cpx(1e-16L, 1e-14L)));
  EXPECT_FALSE(CpxIsZero(Cpx(CpxNearZero, 0)));

  // An exact zero is zero even with no tolerance at all.
  CpxNearZero = 0;
  EXPECT_TRUE(CpxIsZero(COMPLEX_0));
  EXPECT_FALSE(CpxIsZero(small));
}

TEST_F(ComplexTolerance, ToleranceCanChange) {
  CpxNearZero = 1e-3L;
  EXPECT_TRUE(CpxIsNearEqual(Cpx(1, 1), Cpx(1.0005L, 0.9995L)));
  EXPECT_TRUE(CpxIsZero(Cpx(5e-4L, -5e-4L)));
  CpxNearZero = 1e-20L;
  EXPECT_FALSE(CpxIsNearEqual(Cpx(1, 0), Cpx(1 + 5e-16L, 0)));
  EXPECT_FALSE(CpxIsZero(Cpx(1e-16L, 0)));
}

TEST(Complex, PolarConversion) {
  struct {
    TComplex z;
    long double r, phi;
  } const cases[] = {
      {Cpx(0, -1), 1, -kPi / 2}, {Cpx(1, 0), 1, 0},          {Cpx(0, 2), 2, kPi / 2},
      {Cpx(-1, 0), 1, kPi},      {Cpx(-1, -0.0L), 1, kPi},   {Cpx(-1, -1), std::sqrt(2.0L), -3 * kPi / 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.z.re) << ", "
                                    << static_cast<double>(c.z.im));
    const TComplexPolar p = ConvertRectToPolar(c.z);
    EXPECT_NEAR(static_cast<double>(p.r), static_cast<double>(c.r), 1e-15);
    // phi stays in (-pi, pi]; -0 in the imaginary part must not give -pi.
    EXPECT_NEAR(static_cast<double>(p.phi), static_cast<double>(c.phi), 1e-15);
    ExpectNear(ConvertPolarToRect(p), c.z.re, c.z.im);
  }
  ExpectNear(ConvertPolarToRect({2, kPi / 6}), std::sqrt(3.0L), 1);
}

}  // namespace
}  // namespace quor
