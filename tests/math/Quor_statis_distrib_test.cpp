// Tests of the special functions, distributions and density estimate of Quor_statis against
// reference values computed once with scipy 1.10.1 (the call is given above each table). Each
// table records its worst relative error as a test property ("worst_rel").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "math/Quor_statis.h"

namespace quor {
namespace {

// Relative error allowed: 1e-13 for ordinary magnitudes, 1e-10 in the far tails.
double Tolerance(double expected) {
  const double a = std::fabs(expected);
  return a >= 1e-20 && a <= 1e20 ? 1e-13 : 1e-10;
}

// Checks one reference value and keeps the worst relative error per function name.
struct TWorst {
  std::map<std::string, double> rel;
  void Check(double got, double expected, const char* what, double arg) {
    const double r = expected == 0 ? std::fabs(got) : std::fabs(got - expected) / std::fabs(expected);
    rel[what] = std::max(rel[what], r);
    EXPECT_LE(r, Tolerance(expected)) << what << " at " << arg << ": " << got << " vs " << expected;
  }
  ~TWorst() {
    for (const auto& [name, r] : rel) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2e", r);
      testing::Test::RecordProperty("worst_rel " + name, text);
    }
  }
};

struct T1 { double x, v; };
struct T2 { double x, a, v; };
struct T3 { double x, a, b, v; };

// scipy.special.gammaln(x)
TEST(StatisDistrib, LnGammaReference) {
  const T1 cases[] = {{0.5, 0.5723649429247},          {1.5, -0.12078223763524526},
                      {3.7, 1.428072326665388},        {10.0, 12.801827480081469},
                      {100.5, 361.43554046777757},     {100000.0, 1051287.7089736569},
                      {1e-05, 11.512919692895826},     {171.3, 708.1149470389971},
                      {1e+300, 6.897755278982137e+302}};
  TWorst w;
  for (const auto& c : cases) w.Check(LnGamma(c.x), c.v, "LnGamma", c.x);
  EXPECT_NEAR(LnGamma(1), 0, 1e-15);
  EXPECT_NEAR(LnGamma(2), 0, 1e-15);
  EXPECT_EQ(LnGamma(0), 0);
  EXPECT_EQ(LnGamma(-1), 0);
}

// math.comb(n, k) (exact); beyond 2^63 - 1 the result saturates.
TEST(StatisDistrib, BinomCoeffExactBeyond32Bits) {
  struct { int n, k; int64_t v; } cases[] = {
      {5, 2, 10},           {33, 16, 1166803110},          {34, 17, 2333606220},
      {40, 20, 137846528820}, {60, 30, 118264581564861424}, {66, 33, 7219428434016265740},
      {67, 33, std::numeric_limits<int64_t>::max()},       {10, 0, 1}, {10, 10, 1}};
  for (const auto& c : cases) EXPECT_EQ(BinomCoeff(c.n, c.k), c.v) << c.n << " " << c.k;
  EXPECT_EQ(BinomCoeff(2, 5), 0);
  EXPECT_EQ(BinomCoeff(-1, 0), 0);
  EXPECT_EQ(BinomCoeff(3, -1), 0);
}

// math.log(math.comb(n, k)): exact integers (gammaln differences lose digits in double)
TEST(StatisDistrib, LnBinomCoeffAndLnBeta) {
  const T2 cases[] = {{5, 2, 2.302585092994046},    {34, 17, 21.5706806419239},
                      {100, 3, 11.993498045565198}, {1000, 500, 689.4672615678512},
                      {100000, 20, 187.92099271513905}};
  TWorst w;
  for (const auto& c : cases)
    w.Check(LnBinomCoeff(static_cast<int>(c.x), static_cast<int>(c.a)), c.v, "LnBinomCoeff", c.x);
  EXPECT_EQ(LnBinomCoeff(2, 5), -1);
  // B(2, 3) = 1/12 by hand.
  EXPECT_NEAR(LnBeta(2, 3), std::log(1.0 / 12), 1e-15);
  EXPECT_EQ(LnBeta(-1, 2), 0);
}

// scipy.special.gammainc(a, x) and gammaincc(a, x)
TEST(StatisDistrib, IncompleteGammaReference) {
  const T2 lower[] = {{0.1, 0.5, 0.34527915398142317},   {1.0, 1.0, 0.6321205588285577},
                      {1.7, 2.5, 0.36143007689620493},   {3.0, 10.0, 0.0011024881301154815},
                      {20.0, 10.0, 0.9950045876916924},  {90.0, 100.0, 0.15822098918643007},
                      {110.0, 100.0, 0.8417213299399129}, {990.0, 1000.0, 0.3795213785379639},
                      {1e-10, 0.1, 0.10511370061022217}, {1e-50, 5.0, 8.333333333333313e-253},
                      {1e-100, 3.0, 1.6666666666666085e-301}, {30.0, 0.5, 0.9999999999999906}};
  const T2 upper[] = {{700.0, 0.5, 2.1010145162644003e-306}, {50.0, 10.0, 1.2596084591660847e-12},
                      {600.0, 2.0, 1.5928883283555285e-258}, {150.0, 100.0, 5.924540335483916e-06},
                      {5.0, 3.0, 0.12465201948308108}};
  TWorst w;
  for (const auto& c : lower) w.Check(IncompleteGamma(c.x, c.a), c.v, "P", c.x);
  for (const auto& c : upper) w.Check(IncompleteGammaCompl(c.x, c.a), c.v, "Q", c.x);
  EXPECT_EQ(IncompleteGamma(0, 1), 0);
  EXPECT_EQ(IncompleteGamma(1, 0), 0);
  EXPECT_EQ(IncompleteGamma(-2, 1), 0);
}

// scipy.special.betainc(a, b, x)
TEST(StatisDistrib, IncompleteBetaReference) {
  const T3 cases[] = {{0.5, 2, 2, 0.5},
                      {0.3, 0.5, 0.5, 0.3690101195655454},
                      {0.2, 5, 3, 0.004672000000000001},
                      {0.45, 30, 40, 0.6447480085585666},
                      {0.4, 200, 300, 0.502428616319897},
                      {0.7, 1, 1, 0.7},
                      {1e-100, 2, 3, 6e-200},
                      {1e-06, 50, 2, 5.099994999999989e-299},
                      {1e-30, 0.1, 10, 0.0013172835503953107},
                      {0.999, 3, 4, 0.999999999985024}};
  TWorst w;
  for (const auto& c : cases) w.Check(IncompleteBeta(c.x, c.a, c.b), c.v, "I", c.x);
  EXPECT_EQ(IncompleteBeta(1.2, 2, 2), 1);
  EXPECT_EQ(IncompleteBeta(-0.1, 2, 2), 0);
  EXPECT_EQ(IncompleteBeta(0, 2, 2), 0);
  EXPECT_EQ(IncompleteBeta(1, 2, 2), 1);
}

// scipy.special.erf(x)
TEST(StatisDistrib, ErfReference) {
  const T1 cases[] = {{1e-10, 1.1283791670955126e-10}, {0.1, 0.1124629160182849},
                      {0.5, 0.5204998778130465},      {1.0, 0.8427007929497148},
                      {2.0, 0.9953222650189527},      {3.0, 0.9999779095030014},
                      {5.0, 0.9999999999984626},      {-1.5, -0.9661051464753108}};
  TWorst w;
  for (const auto& c : cases) {
    w.Check(Erf(c.x), c.v, "Erf", c.x);
    EXPECT_NEAR(ErfApprox(c.x), c.v, 2e-7) << c.x;  // the approximation's documented accuracy
  }
  EXPECT_EQ(Erf(0), 0);
  EXPECT_EQ(Erf(-1), -Erf(1));
}

// scipy.stats.norm.pdf(x), norm.cdf(x)
TEST(StatisDistrib, NormalDensityAndIntegralReference) {
  const T1 pdf[] = {{0.0, 0.3989422804014327},  {1.0, 0.24197072451914337},
                    {-2.5, 0.017528300493568537}, {10.0, 7.69459862670642e-23},
                    {37.0, 2.120006551524606e-298}};
  const T1 cdf[] = {{-37.5, 4.605353009581954e-308}, {-30.0, 4.906713927147908e-198},
                    {-10.0, 7.61985302416047e-24},   {-3.0, 0.0013498980316300933},
                    {-1.0, 0.15865525393145707},     {0.5, 0.6914624612740131},
                    {2.0, 0.9772498680518208},       {8.0, 0.9999999999999993}};
  TWorst w;
  for (const auto& c : pdf) w.Check(nDistriDensity(c.x), c.v, "pdf", c.x);
  for (const auto& c : cdf) w.Check(nDistriIntegral(c.x), c.v, "cdf", c.x);
  EXPECT_EQ(nDistriIntegral(0), 0.5);
}

// scipy.special.ndtri(p); above 0.5 as -ndtri(1 - p), 1 - p being exact there.
TEST(StatisDistrib, NormalQuantileReference) {
  const T1 cases[] = {{1e-310, -37.663060331949524},
                      {1e-300, -37.0470962993612},
                      {1e-100, -21.273453560965322},
                      {1e-20, -9.262340089798409},
                      {1e-05, -4.264890793922825},
                      {0.01, -2.3263478740408408},
                      {0.3, -0.5244005127080409},
                      {0.975, 1.959963984540054},
                      {0.999999, 4.753424308817087},
                      {0.999999999999, 7.0344869100478356},
                      {0.9999999999999999, 8.209536151601387}};  // 1 - 2^-53
  TWorst w;
  for (const auto& c : cases) w.Check(nDistriQuantile(c.x), c.v, "quantile", c.x);
  EXPECT_EQ(nDistriQuantile(0.5), 0);
  for (double p : {0.0, 1.0, -0.5, 2.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(nDistriQuantile(p), 0) << p;
}

// The quantile ends and inverts Phi everywhere, down to the smallest subnormal probability.
TEST(StatisDistrib, NormalQuantileEndsForEveryProbability) {
  for (double p : {4.9e-324, 1e-320, 1e-17, 1e-16, 0.5 - 1e-16, 0.5 + 1e-16, 1 - 1e-16}) {
    const double x = nDistriQuantile(p);
    ASSERT_TRUE(std::isfinite(x)) << p;
    if (p >= 1e-300 && p < 0.5) {
      EXPECT_NEAR(nDistriIntegral(x) / p, 1, 1e-13) << p;
    }
  }
  EXPECT_LT(nDistriQuantile(4.9e-324), -38.4);
  for (int i = 1; i < 1000; ++i) {
    const double p = i / 1000.0;
    EXPECT_NEAR(nDistriIntegral(nDistriQuantile(p)), p, 1e-15 + 1e-14 * p) << p;
  }
}

// scipy.stats.weibull_min.pdf(x, beta, scale=eta); scipy.stats.hypergeom.pmf(k, NPop,
// round(p * NPop), NSample)
TEST(StatisDistrib, WeibullAndHypergeometricReference) {
  const T3 weib[] = {{1.0, 2.0, 1.5, 0.5699381230488485}, {0.1, 0.5, 1.0, 1.152481680041995},
                     {10.0, 3.0, 2.0, 1.9374077373141978e-53}, {20.0, 2.0, 1.0, 7.660678386856023e-173},
                     {2.5, 1.0, 4.0, 0.13381535712974754}};
  TWorst w;
  for (const auto& c : weib) w.Check(WeibullDensity(c.x, c.a, c.b), c.v, "Weibull", c.x);
  EXPECT_EQ(WeibullDensity(0, 2, 1), 0);
  EXPECT_EQ(WeibullDensity(1, 2, 0), 0);
  struct { double p; int N, n, k; double v; } hyp[] = {
      {0.5, 10, 4, 2, 0.4761904761904762},       {0.3, 100, 20, 5, 0.1918255924290466},
      {0.5, 1000, 500, 10, 2.2354966444629738e-259}, {0.25, 40, 10, 0, 0.035444631438589294}};
  for (const auto& c : hyp) w.Check(HyperGeoDistriDensity(c.p, c.N, c.n, c.k), c.v, "hyper", c.k);
  EXPECT_EQ(HyperGeoDistriDensity(0.5, 10, 4, 6), 0);   // more than drawn
  EXPECT_EQ(HyperGeoDistriDensity(0.1, 10, 4, 2), 0);   // more than the one success
  EXPECT_EQ(HyperGeoDistriDensity(0.9, 10, 4, 0), 0);   // fewer than NSample + M - NPop
}

TEST(StatisDistrib, HypergeometricErrorsInOrder) {
  struct { double p; int N, n; const char* msg; } cases[] = {
      {1.5, 0, 0, "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0"},
      {std::nan(""), 10, 4, "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0"},
      {0.5, 0, 11, "HyperGeoDistriDensity: npop must be greater than 0"},
      {0.5, 10, 11, "HyperGeoDistriDensity: nsample must not be greater than npop"},
      {0.5, 10, 0, "HyperGeoDistriDensity: nsample must not be less than 1"}};
  for (const auto& c : cases) {
    try {
      HyperGeoDistriDensity(c.p, c.N, c.n, 1);
      ADD_FAILURE() << c.msg;
    } catch (const EQuorStatisError& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
  }
}

// scipy.stats.t.pdf / t.cdf / t.ppf, chi2.pdf / chi2.cdf, f.pdf / f.cdf
TEST(StatisDistrib, StudentChiSquareAndFReference) {
  struct { double x, df, pdf, cdf; } t[] = {
      {0.5, 1.0, 0.2546479089470326, 0.6475836176504333},
      {-3.0, 1.0, 0.031830988618379075, 0.10241638234956672},
      {-1e10, 1.0, 3.1830988618379078e-21, 3.1830988618379065e-11},
      {1.2, 2.5, 0.16321334344766908, 0.8342805811670615},
      {-4.0, 5.0, 0.005123727051917914, 0.005161707740415726},
      {-40.0, 5.0, 1.1476745739098755e-08, 9.205981085886476e-08},
      {2.1, 30.0, 0.047212678193653185, 0.9778787643688382},
      {-1e+50, 3.0, 3.307973372530751e-200, 1.1026577908435558e-150}};
  // scipy's t.ppf is good to about 1e-9 only; these roots come from scipy.optimize.brentq(
  // lambda t: t.cdf(t, df) / p - 1 (t.sf(t, df) / (1 - p) - 1 above 0.5), rtol=8.9e-16).
  const T2 tq[] = {{0.975, 1.0, 12.706204736174692}, {0.99, 2.0, 6.964556734283271},
                   {1e-10, 5.0, -156.82559270889442}, {0.6, 30.0, 0.2556053649519127},
                   {0.9975, 8.0, 3.8325186853443576}, {1e-100, 3.0, -2.225769823822427e+33}};
  struct { double x, df, pdf, cdf; } chi[] = {
      {0.5, 1.0, 0.43939128946772243, 0.5204998778130466},
      {1e-08, 1.0, 3989.422784067217, 7.978845594730572e-05},
      {3.0, 2.0, 0.11156508007421491, 0.7768698398515702},
      {1e-100, 3.0, 3.989422804014271e-51, 2.6596152026761517e-151},
      {4.0, 5.0, 0.14397591070183477, 0.4505840486472198},
      {80.0, 100.0, 0.011066885970397598, 0.07033506665939494},
      {130.0, 100.0, 0.003299729109139683, 0.9764876021901913},
      {1e-40, 6.0, 6.249999999999933e-82, 2.0833333333333375e-122}};
  struct { double x, d1, d2, pdf, cdf; } f[] = {
      {1.0, 5.0, 10.0, 0.4954797834866378, 0.5348805734622},
      {0.2, 3.0, 7.0, 0.6777384907212445, 0.10683204433751022},
      {4.0, 2.0, 20.0, 0.024694009309719718, 0.9654283869663922},
      {1e-60, 4.0, 6.0, 5.333333333333411e-60, 2.666666666666667e-120},
      {2.5, 30.0, 40.0, 0.012286154918042589, 0.9964479682076697},
      {0.01, 1.0, 5.0, 3.773381299664311, 0.07576985884533963}};
  TWorst w;
  for (const auto& c : t) {
    w.Check(tDistriDensity(c.x, c.df), c.pdf, "t pdf", c.x);
    w.Check(tDistriIntegral(c.x, c.df), c.cdf, "t cdf", c.x);
  }
  for (const auto& c : tq) w.Check(tDistriQuantile(c.x, c.a), c.v, "t quantile", c.x);
  for (const auto& c : chi) {
    w.Check(Chi2DistriDensity(c.x, c.df), c.pdf, "chi2 pdf", c.x);
    w.Check(Chi2DistriIntegral(c.x, c.df), c.cdf, "chi2 cdf", c.x);
  }
  for (const auto& c : f) {
    w.Check(FDistriDensity(c.x, c.d1, c.d2), c.pdf, "F pdf", c.x);
    w.Check(FDistriIntegral(c.x, c.d1, c.d2), c.cdf, "F cdf", c.x);
  }
}

TEST(StatisDistrib, FisherTransformPair) {
  EXPECT_EQ(FisherTransform(0), 0);
  EXPECT_EQ(FisherTransformInv(0), 0);
  EXPECT_NEAR(FisherTransform(0.5), 0.5493061443340549, 1e-15);  // numpy.arctanh(0.5)
  EXPECT_NEAR(FisherTransformInv(FisherTransform(-0.9)), -0.9, 1e-15);
  for (double r : {1.0, -1.0, 1.5, std::nan("")})
    EXPECT_THROW(FisherTransform(r), EQuorStatisError) << r;
  // Large z reaches the limit instead of dividing infinity by infinity.
  EXPECT_EQ(FisherTransformInv(400), 1);
  EXPECT_EQ(FisherTransformInv(-400), -1);
}

TEST(StatisDistrib, ConfidenceIntervalAndFishQ) {
  // 1.959963984540054 * 2 / sqrt(16) (scipy.special.ndtri(0.975))
  EXPECT_NEAR(ConfidenceInterval(0.05, 2, 16), 0.979981992270027, 1e-14);
  EXPECT_TRUE(std::isnan(ConfidenceInterval(0.05, 2, 0)));
  EXPECT_EQ(CalcFishQ(1, 1, 0, 0), 0);
  EXPECT_EQ(CalcFishQ(2, 1, 0, 0), 1e6);
}

TEST(StatisDistrib, PercentileOfArray) {
  struct { double prob; int low, high, result; double perc; } cases[] = {
      {50, 0, 2, 0, 3}, {0, 0, 2, 0, 1}, {100, 0, 2, 0, 3}, {101, 0, 2, -2, 0},
      {50, -1, 2, -1, 0}, {50, 0, 3, -1, 0}, {50, 2, 1, -3, 0}, {-1, 2, 1, -2, 0},
      {50, 3, 1, -3, 0}};  // -3 overrides -1 (the later code wins)
  for (const auto& c : cases) {
    TDoubleArray data{3, 1, 2};
    double perc = -7;
    EXPECT_EQ(PercentileOfArray(data, c.prob, c.low, c.high, perc), c.result) << c.prob;
    EXPECT_EQ(perc, c.perc) << c.prob;
  }
}

// ---- density estimate

struct TDensityRun {
  TVector data{nullptr}, density{nullptr};
  int ixMin = -1, ixMax = -1;
  explicit TDensityRun(const std::vector<double>& x) {
    data.SetNrOfElem(static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) data.SetElem(static_cast<int>(i) + 1, x[i]);
  }
  void Run(double lo, double hi, double smooth, double range, int steps) {
    EstimateProbDensity(&data, &density, lo, hi, smooth, range, steps, ixMin, ixMax, nullptr);
  }
};

// Points 100, 101, 102, 110 with Range 1.5: each walk goes outward from its point and counts
// the gaps whose inner end lies within Range, stopping at the ends of the data. The widths are
// 1, 10/3, 10/3 and 8; no phantom value 0 beyond either end widens the outer kernels.
TEST(StatisDistrib, DensityWidthsWalkOutwardAndStopAtTheEnds) {
  TDensityRun r({102, 110, 100, 101});
  r.Run(100, 110, 1, 1.5, 10);
  ASSERT_EQ(r.density.NrOfElem(), 11);
  EXPECT_EQ(r.data.Elem(1), 100);  // sorted in place
  EXPECT_EQ(r.data.Elem(4), 110);
  const auto expected = [](double x) {
    const double h[] = {1, 10.0 / 3, 10.0 / 3, 8}, p[] = {100, 101, 102, 110};
    double s = 0;
    for (int j = 0; j < 4; ++j) s += std::exp(-std::pow((x - p[j]) / h[j], 2) / 2) / h[j];
    return s * 0.3989422804014327 / 4;
  };
  for (int s = 0; s <= 10; ++s) EXPECT_NEAR(r.density.Elem(s + 1), expected(100 + s), 1e-15) << s;
  EXPECT_EQ(r.ixMax, 1);  // x = 100, under the narrowest kernel
}

TEST(StatisDistrib, DensityIntegratesToOneAndClampsSteps) {
  TDensityRun r({-1.2, -0.4, 0.1, 0.3, 0.35, 0.8, 1.9, 2.2});
  r.Run(-8, 8, 0.5, 1, 3);  // 3 steps become 10
  EXPECT_EQ(r.density.NrOfElem(), 11);
  r.Run(-8, 8, 0.5, 1, 4000);
  double area = 0, lo = 1e300;
  for (int s = 1; s <= 4001; ++s) area += r.density.Elem(s) * 16.0 / 4000, lo = std::min(lo, r.density.Elem(s));
  EXPECT_NEAR(area, 1, 1e-6);
  EXPECT_EQ(r.density.Elem(r.ixMin), lo);
  // A Range that is not positive leaves every kernel at the width of the smoothing itself.
  TDensityRun flat({0, 5});
  flat.Run(0, 5, 2, -1, 10);
  EXPECT_NEAR(flat.density.Elem(1), (1 + std::exp(-25.0 / 8)) * 0.3989422804014327 / 4, 1e-16);
}

}  // namespace
}  // namespace quor
