// Tests of the universal constants and the ln(n!) table: values against independent
// computation, the bounds' safety, and the table's 15-digit rounding.
#include "base/Quor_univconst.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace quor {
namespace {

struct ConstCase {
  const char* Name;
  long double Value;
  long double Computed;
};

// Each constant within a few units in the last place of the extended type of its own value.
TEST(Quor_univconst, ConstantsAgreeWithComputedValues) {
  const ConstCase Cases[] = {
      {"uc_e", uc_e, expl(1.0L)},
      {"uc_etom1", uc_etom1, expl(-1.0L)},
      {"uc_lg2", uc_lg2, log10l(2.0L)},
      {"uc_lg5", uc_lg5, log10l(5.0L)},
      {"uc_lge", uc_lge, 1.0L / logl(10.0L)},
      {"uc_lgPi", uc_lgPi, log10l(3.14159265358979323846264338L)},
      {"uc_ln10", uc_ln10, logl(10.0L)},
      {"uc_ln2", uc_ln2, logl(2.0L)},
      {"uc_lnPi", uc_lnPi, logl(3.14159265358979323846264338L)},
      {"uc_PiH", uc_PiH, 1.57079632679489661923132169L},
      {"uc_PiSqr", uc_PiSqr, 9.86960440108935861883449099L},
      {"uc_Pitom1", uc_Pitom1, 1.0L / 3.14159265358979323846264338L},
      {"uc_sqrt2", uc_sqrt2, sqrtl(2.0L)},
      {"uc_sqrt2pi", uc_sqrt2pi, sqrtl(2.0L * 3.14159265358979323846264338L)},
      {"uc_sqrt2pitom1", uc_sqrt2pitom1, 1.0L / sqrtl(2.0L * 3.14159265358979323846264338L)},
      {"uc_GoldenR", uc_GoldenR, (1.0L + sqrtl(5.0L)) / 2.0L},
      {"uc_lnMinDouble", uc_lnMinDouble, logl(5E-324L)},
      {"uc_lnMaxDouble", uc_lnMaxDouble, logl(1.7E308L)},
      {"uc_lnMaxExtended", uc_lnMaxExtended, logl(1.1E4932L)},
      // 3.6E-4951 itself is below the extended range; its logarithm is not.
      {"uc_lnMinExtended", uc_lnMinExtended, logl(3.6L) - 4951 * logl(10.0L)},
      {"uc_lnMinReal", uc_lnMinReal, logl(2.9E-39L)},
      {"uc_lnMaxReal", uc_lnMaxReal, logl(1.7E38L)},
      {"uc_lnMinSingle", uc_lnMinSingle, logl(1.5E-45L)},
      {"uc_lnMaxSingle", uc_lnMaxSingle, logl(3.4E38L)},
  };
  for (const auto& c : Cases) {
    const long double Ulp = std::fabs(c.Computed) * LDBL_EPSILON;
    EXPECT_LE(std::fabs(c.Value - c.Computed), 4 * Ulp) << c.Name;
  }
}

TEST(Quor_univconst, BoundsStayInsideTheirTypes) {
  // One unit in the last place below the extended value nearest to 1.7E+308.
  EXPECT_EQ(uc_MaxDouble, std::nextafter(1.7E308L, 0.0L));
  EXPECT_LT(uc_MaxDouble, static_cast<long double>(DBL_MAX));
  EXPECT_TRUE(std::isfinite(static_cast<double>(uc_MaxDouble)));
  EXPECT_LT(uc_MaxSingle, static_cast<long double>(FLT_MAX));
  EXPECT_LT(uc_MaxExtended, LDBL_MAX);
  // The smallest subnormal of each type.
  EXPECT_EQ(uc_MinExtended, std::numeric_limits<long double>::denorm_min());
  EXPECT_EQ(static_cast<double>(uc_MinDouble), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(static_cast<float>(uc_MinSingle), std::numeric_limits<float>::denorm_min());
}

TEST(Quor_univconst, LnFactorialListedElements) {
  EXPECT_EQ(uc_LnFactorial.size(), 1001u);
  EXPECT_EQ(uc_LnFactorial[0], 0.0);
  EXPECT_EQ(uc_LnFactorial[1], 0.0);
  EXPECT_EQ(uc_LnFactorial[2], 0.693147180559945);
  EXPECT_EQ(uc_LnFactorial[3], 1.79175946922806);
  EXPECT_EQ(uc_LnFactorial[10], 15.1044125730755);
  EXPECT_EQ(uc_LnFactorial[1000], 5912.12817848816);
}

// The table holds 15-digit values, not the doubles nearest to ln(n!).
TEST(Quor_univconst, LnFactorialIsRoundedToFifteenDigits) {
  EXPECT_NE(uc_LnFactorial[2], std::log(2.0));
  EXPECT_NE(std::exp(uc_LnFactorial[5]), 120.0);
  EXPECT_NEAR(std::exp(uc_LnFactorial[5]), 120.0, 120.0 * 1e-13);
}

// Every element within half a unit of its 15th significant digit of lgamma(n + 1), plus the
// rounding of that decimal to a double.
TEST(Quor_univconst, LnFactorialAgreesWithLogGamma) {
  for (int n = 2; n <= 1000; ++n) {
    const long double Exact = lgammal(n + 1.0L);
    const long double Unit = powl(10.0L, floorl(log10l(Exact)) - 14);
    const long double Bound = 0.5L * Unit + Exact * (DBL_EPSILON / 2) + Exact * 1e-18L;
    EXPECT_LE(std::fabs(uc_LnFactorial[n] - Exact), Bound) << "n = " << n;
  }
}

}  // namespace
}  // namespace quor
