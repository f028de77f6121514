// Tests of the statistical tests of Quor_statis: statistics and p-values on small data sets
// against scipy 1.10.1 (calls in the comments) or exact enumeration, and the table rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/Quor_dstruct.h"
#include "math/Quor_statis.h"

namespace quor {
namespace {

struct TVec {
  TVector v{nullptr};
  explicit TVec(const std::vector<double>& x) {
    v.SetNrOfElem(static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) v.SetElem(static_cast<int>(i) + 1, x[i]);
  }
};

TEST(StatisTests, DeanDixon) {
  TVec outlier({1, 2, 3, 4, 100});
  double Q = -1;
  EXPECT_EQ(DeanDixonTest(&outlier.v, Dot050, Q), 5);
  EXPECT_NEAR(Q, 96.0 / 99, 1e-15);
  TVec plain({1, 2, 3});
  EXPECT_EQ(DeanDixonTest(&plain.v, Dot050, Q), 0);
  EXPECT_EQ(Q, 0.5);
  // A low outlier among 15 values (r22): (x3 - x1) / (x13 - x1) = 9 / 14 > Q(15, 0.05).
  TVec low({10, 10.5, 11, 11.5, 12, 12.5, 13, 13.5, 14, 14.5, 15, 15.5, 16, 1, 10});
  EXPECT_EQ(DeanDixonTest(&low.v, Dot050, Q), 14);
  EXPECT_NEAR(Q, 9.0 / 14, 1e-15);
  EXPECT_EQ(DeanDixonCriticalValues(101, Dot050), -1);
  EXPECT_EQ(DeanDixonCriticalValues(2, Dot050), -1);
  EXPECT_EQ(DeanDixonCriticalValues(3, Dot001), 0.999);
  EXPECT_EQ(DeanDixonCriticalValues(30, Dot100), 0.332);
  EXPECT_EQ(DeanDixonCriticalValues(100, Dot500), 0.111);
  // Every column falls with n within each ratio's block and rises with the level's strictness.
  for (int n = 15; n <= 100; ++n)
    for (int l = Dot001; l <= Dot500; ++l) {
      const auto L = static_cast<TSignifLevelEx>(l);
      EXPECT_LE(DeanDixonCriticalValues(n, L), DeanDixonCriticalValues(n - 1, L)) << n;
      if (l > Dot001) {
        EXPECT_LT(DeanDixonCriticalValues(n, L),
                  DeanDixonCriticalValues(n, static_cast<TSignifLevelEx>(l - 1)));
      }
    }
  TVec two({1, 2});
  EXPECT_THROW(DeanDixonTest(&two.v, Dot050, Q), EQuorStatisError);
  TVector many(nullptr);
  many.SetNrOfElem(101);
  try {
    DeanDixonTest(&many, Dot050, Q);
    ADD_FAILURE();
  } catch (const EQuorStatisError& e) {
    EXPECT_STREQ(e.what(), "DeanDixonTest: number of data points is too high");
  }
}

// (n - 1) / sqrt(n) * sqrt(t^2 / (n - 2 + t^2)), t = scipy.stats.t.isf(alpha / (k n), n - 2);
// G of the data by numpy: max|x - mean| / std(ddof=1).
TEST(StatisTests, Grubbs) {
  struct { int n; double alpha; bool two; double v; } crit[] = {
      {10, 0.05, true, 2.2899540844796067}, {10, 0.05, false, 2.176068394194221},
      {3, 0.05, true, 1.1543048513440386},  {50, 0.01, true, 3.4824617997985894}};
  for (const auto& c : crit)
    EXPECT_NEAR(GrubbsCriticalValues(c.n, c.alpha, c.two), c.v, 1e-8 * c.v) << c.n;
  EXPECT_EQ(GrubbsCriticalValues(2, 0.05, true), -1);
  EXPECT_EQ(GrubbsCriticalValues(10, 0, true), -1);
  EXPECT_EQ(GrubbsCriticalValues(10, 1, true), -1);
  TVec data({5.1, 4.9, 5.3, 5.0, 4.8, 5.2, 5.1, 7.9, 5.0, 4.95});
  double G = 0;
  EXPECT_EQ(GrubbsTest(&data.v, 0.05, G), 8);
  EXPECT_NEAR(G, 2.8102524104467617, 1e-13);
  TVec equal(std::vector<double>(10, 3.0));
  EXPECT_EQ(GrubbsTest(&equal.v, 0.05, G), 0);
  EXPECT_EQ(G, 0);
  EXPECT_THROW(GrubbsTest(&data.v, 1.0, G), EQuorStatisError);
  TVec three({1, 2, 3});
  EXPECT_THROW(GrubbsTest(&three.v, 0.05, G), EQuorStatisError);
}

// alpha / (2 n) far below the double spacing near 1: the critical value is still formed from the
// lower quantile (mpmath: findroot on log(betainc(v/2, 1/2, 0, v/(v + t^2))/2) = log(q)).
TEST(StatisTests, GrubbsCriticalValuesOfTinyLevels) {
  struct { int n; double alpha; bool two; double v; } crit[] = {
      {1000000, 1e-10, true, 8.3046443089072733},
      {1000000, 1e-10, false, 8.2219453146150785},
      {50, 1e-10, true, 5.5731645881616052}};
  for (const auto& c : crit)
    EXPECT_NEAR(GrubbsCriticalValues(c.n, c.alpha, c.two), c.v, 1e-12 * c.v) << c.n << c.two;
}

// Beyond 10^4 values the asymptotic expansion must join the exact method without a step
// (scipy.stats.kstwo.sf(d, n)); a distance that is not positive has p = 1.
TEST(StatisTests, KolmogorovSmirnovPValueIsContinuous) {
  struct { int n; double d, p; } cases[] = {
      {10000, 0.008, 0.5414432241521093},   {10001, 0.008, 0.541378394442261},
      {10001, 0.005, 0.9628615650970188},   {10001, 0.015, 0.021984261784932044},
      {20000, 0.005, 0.6974088406327612},   {100000, 0.002, 0.8178408363081542},
      {100000, 0.005, 0.013430824977799608}, {1000000, 0.0012, 0.11215991901443556},
      {10001, 0.01, 0.26816587962594574}};
  for (const auto& c : cases) EXPECT_NEAR(KSPValue(c.n, c.d), c.p, 1e-6) << c.n << ", " << c.d;
  // Across the tail formula's switches at n d^2 = 3.76 (n >= 100) and 7.24 (the switch at
  // n = 10^4 is the pair of 0.008 rows above, whose step matches scipy's).
  for (int n : {5, 99, 100, 1000, 10000, 10001, 100000})
    for (double s : {3.76, 7.24}) {
      const double d = std::sqrt(s / n);
      EXPECT_NEAR(KSPValue(n, d * (1 - 1e-12)), KSPValue(n, d * (1 + 1e-12)), 1e-6) << n << " " << s;
    }
  for (double d : {0.0, -1.0, -1e300}) EXPECT_EQ(KSPValue(10, d), 1) << d;
  EXPECT_EQ(KSPValue(100000, -0.5), 1);
}

// scipy.stats.kstwo.sf(d, n): the exact distribution of D.
TEST(StatisTests, KolmogorovSmirnovPValue) {
  struct { int n; double d, p; } cases[] = {
      {10, 0.5, 0.00777741},  {10, 0.1, 0.99963712}, {5, 0.3, 0.664},
      {50, 0.15, 0.19026366518248072}, {20, 0.4, 0.0021189221820357984},
      {1, 0.7, 0.6000000000000001}, {3, 0.9, 0.0019999999999999987}};
  for (const auto& c : cases) EXPECT_NEAR(KSPValue(c.n, c.d), c.p, 1e-12 + 1e-10 * c.p) << c.n;
  EXPECT_NEAR(KSPValue(10, 0), 1, 1e-15);
  // Beyond 10^4 values the limit distribution takes over (scipy.stats.kstwo.sf(d, n) again),
  // in no time where the exact method would power a matrix of thousands of rows.
  EXPECT_NEAR(KSPValue(1000000, 0.0012), 0.11215991901443556, 1e-3);
  EXPECT_NEAR(KSPValue(10001, 0.01), 0.26816587962594596, 1e-3);
  EXPECT_NEAR(KSPValue(10000, 0.01), 0.2682191277029192, 1e-9);
  EXPECT_EQ(KSPValue(0, 0.1), -1);
  EXPECT_NEAR(KolmogSmir1SampleTestStat(25, Dot05), 0.2716, 1e-15);
  EXPECT_EQ(KolmogSmir1SampleTestStat(10, Dot01), 0.490);
  // The quantile inverts the p-value to the iteration's tolerance.
  EXPECT_NEAR(KSPValue(10, KSQuantile(10, Dot05)), 0.05, 1e-4);
  EXPECT_NEAR(KSPValue(40, KSQuantile(40, Dot10)), 0.10, 1e-4);
}

// scipy.stats.kstest(x, 'norm', method='exact'): statistic and p-value; for Lilliefors the
// statistic of (x - mean) / std(ddof=1).
TEST(StatisTests, NormalityStatistics) {
  const std::vector<double> x{0.31, -1.42, 0.05, 2.21, -0.63, 0.88,
                              -0.17, 1.35,  -2.04, 0.47, 0.12,  -0.91};
  TVec a(x), b(x);
  const double D = PerformKSNormalityTest(&a.v, false);
  EXPECT_NEAR(D, 0.1032721391717058, 1e-15);
  EXPECT_NEAR(KSPValue(12, D), 0.997842917805891, 1e-13);
  EXPECT_EQ(a.v.Elem(1), -2.04);  // sorted in place
  EXPECT_NEAR(PerformLillieforsTest(&b.v, false), 0.10311131708907978, 1e-14);
  // The Dallal-Wilkinson formula, evaluated by hand in Python.
  EXPECT_EQ(LillieforsPValue(12, 0.10311131708907978), 1);
  EXPECT_NEAR(LillieforsPValue(200, 0.08), 0.003366173253796461, 1e-15);
  EXPECT_EQ(LillieforsPValue(5, 0.3), -1);
  // 1 / sqrt(n P1(0.95) + P2(0.95)) by hand in Python; Lilliefors' table has 0.192 there.
  EXPECT_NEAR(LillieforsQuantile(20, 0.05), 0.1934176758428456, 1e-15);
}

TEST(StatisTests, WilcoxonQuantiles) {
  EXPECT_EQ(WilcoxonSRQuantile(7, 0.05, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(8, 0.05, true), 3);   // the parabola through three table points
  EXPECT_EQ(WilcoxonSRQuantile(8, 0.025, false), 3);  // one-sided at half the level
  EXPECT_EQ(WilcoxonSRQuantile(200, 0.05, true), 8444);
  EXPECT_EQ(WilcoxonSRQuantile(20, 0.0001, true), -1);
  EXPECT_EQ(WilcoxonSRQuantile(20, 0.3, true), -1);
  // Between the table's points the parabola stays near them.
  EXPECT_NEAR(WilcoxonSRQuantile(50, 0.05, true), 434, 3);
  EXPECT_NEAR(WilcoxonSRQuantile(100, 0.01, true), 1779, 5);
  // Past 2^31 the normal approximation n(n+1)/4 - z sqrt(n(n+1)(2n+1)/24) needs 64 bits
  // (mpmath at 30 digits, z = sqrt(2) erfinv(1 - alpha)).
  EXPECT_EQ(WilcoxonSRQuantile(100000, 0.05, true), 2482132924);
  EXPECT_EQ(WilcoxonSRQuantile(1000000, 0.05, true), 249434456709);
  EXPECT_EQ(WilcoxonSRQuantile(1000000, 0.005, false), 249256671571);
}

// Exact P(R <= r) by enumerating every arrangement (itertools.combinations in Python).
TEST(StatisTests, RunsTests) {
  struct { int u, v, r; double p; } cases[] = {{2, 2, 2, 1.0 / 3},
                                               {5, 6, 4, 0.11038961038961038},
                                               {7, 7, 7, 0.38344988344988346},
                                               {3, 8, 3, 0.06666666666666667},
                                               {6, 4, 10, 1.0}};
  for (const auto& c : cases) EXPECT_NEAR(ExactRunsTest(c.u, c.v, c.r), c.p, 1e-15) << c.u;
  // Counts beyond the 64-bit coefficients: P(R <= mean) of 40 + 40 is near one half.
  EXPECT_NEAR(ExactRunsTest(40, 40, 41), 0.5, 0.06);
  // u + v beyond 32 bits: three runs of 2^31 - 1 each are as good as impossible, all runs certain.
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  EXPECT_EQ(ExactRunsTest(kMaxInt, kMaxInt, 3), 0);
  EXPECT_NEAR(ExactRunsTest(kMaxInt, 1, kMaxInt), 1, 1e-8);
  TBitFld bits(nullptr);
  bits.SetSize(3);
  bits.SetBit(2, true);
  bits.SetBit(3, true);
  double p = 0;
  EXPECT_FALSE(RunsTest(&bits, p));
  EXPECT_NEAR(p, 1.0 / 3, 1e-15);
  // 60 alternating bits: far too many runs, the normal approximation's upper tail.
  bits.SetSize(59);
  for (int i = 0; i <= 59; ++i) bits.SetBit(i, i % 2 == 1);
  EXPECT_TRUE(RunsTest(&bits, p));
  EXPECT_LT(p, 1e-6);
  TVec serial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // two runs: below and above the median
  EXPECT_TRUE(RunsTestSerial(&serial.v, p));
  EXPECT_NEAR(p, ExactRunsTest(6, 6, 2), 1e-15);
  TVec single({1});
  EXPECT_FALSE(RunsTestSerial(&single.v, p));
  EXPECT_EQ(p, -1);
}

// scipy.stats.f_oneway([6.1, 5.8, 6.4, 6.0], [7.2, 6.9, 7.5], [5.5, 5.9, 5.2, 5.7, 5.4])
TEST(StatisTests, OneWayAnova) {
  TVec data({6.1, 5.8, 6.4, 6.0, 7.2, 6.9, 7.5, 5.5, 5.9, 5.2, 5.7, 5.4});
  TIntVector groups(nullptr);
  groups.SetNrOfElem(12);
  const int g[] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
  for (int i = 0; i < 12; ++i) groups.SetElem(i + 1, g[i]);
  double ssb, ssw, sst, F;
  int dfb, dfw, dft;
  EXPECT_NEAR(Anova1F(&data.v, &groups, ssb, ssw, sst, dfb, dfw, dft, F), 5.437247410079482e-05,
              1e-12);
  EXPECT_NEAR(F, 35.393858984078875, 1e-11);
  EXPECT_NEAR(ssb, 5.187166666666599, 1e-12);
  EXPECT_NEAR(ssw, 0.6595000000000368, 1e-12);
  EXPECT_NEAR(sst, 5.846666666666636, 1e-12);
  EXPECT_EQ(dfb, 2);
  EXPECT_EQ(dfw, 9);
  EXPECT_EQ(dft, 11);

  // A large common offset changes nothing: the sums are formed from the deviations.
  TVec shifted({1e9 + 6.1, 1e9 + 5.8, 1e9 + 6.4, 1e9 + 6.0, 1e9 + 7.2, 1e9 + 6.9, 1e9 + 7.5,
                1e9 + 5.5, 1e9 + 5.9, 1e9 + 5.2, 1e9 + 5.7, 1e9 + 5.4});
  EXPECT_NEAR(Anova1F(&shifted.v, &groups, ssb, ssw, sst, dfb, dfw, dft, F), 5.437247410079482e-05,
              1e-9);
  EXPECT_NEAR(ssw, 0.6595000000000368, 1e-6);

  TVec v4({1, 1, 3, 3});
  TIntVector g4(nullptr);
  g4.SetNrOfElem(4);
  for (int i = 1; i <= 4; ++i) g4.SetElem(i, i <= 2 ? 1 : 2);
  EXPECT_EQ(Anova1F(&v4.v, &g4, ssb, ssw, sst, dfb, dfw, dft, F), 0);
  EXPECT_EQ(ssb, 4);
  EXPECT_EQ(ssw, 0);
  EXPECT_EQ(F, static_cast<double>(1.7E+38L));
  TVec flat({2, 2, 2, 2});
  EXPECT_EQ(Anova1F(&flat.v, &g4, ssb, ssw, sst, dfb, dfw, dft, F), -3);
  for (int i = 1; i <= 4; ++i) g4.SetElem(i, 7);
  EXPECT_EQ(Anova1F(&v4.v, &g4, ssb, ssw, sst, dfb, dfw, dft, F), -1);
  for (int i = 1; i <= 4; ++i) g4.SetElem(i, i);
  EXPECT_EQ(Anova1F(&v4.v, &g4, ssb, ssw, sst, dfb, dfw, dft, F), -2);
}

}  // namespace
}  // namespace quor
