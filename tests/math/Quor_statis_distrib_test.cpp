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


// Far tails and extreme degrees of freedom. The roots come from mpmath 1.3 at 60 digits:
// findroot(lambda s: log(betainc(v/2, 1/2, 0, v/(v + exp(2s)), regularized=True)/2) - log(q), ...)
// with q = min(p, 1 - p), t = -exp(s); beyond df 1e25 from the normal quantile z plus
// (z^3 + z)/(4 df). Quantiles beyond the double range (df 1e-3) read -/+ the largest double.
TEST(StatisDistrib, StudentQuantileConvergesEverywhere) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const T2 cases[] = {
      {1e-300, 0.001, -kMax},
      {1e-200, 0.001, -kMax},
      {1e-100, 0.001, -kMax},
      {1e-20, 0.001, -kMax},
      {0.025, 0.001, -kMax},
      {0.3, 0.001, -1.1166011909601466e+220},
      {0.975, 0.001, kMax},
      {0.9999999999, 0.001, kMax},
      {0.9999999999999999, 0.001, kMax},
      {1e-300, 1, -3.1830988618379066e+299},
      {1e-200, 1, -3.1830988618379068e+199},
      {1e-100, 1, -3.1830988618379067e+99},
      {1e-20, 1, -3.1830988618379069e+19},
      {0.025, 1, -12.706204736174704},
      {0.3, 1, -0.72654252800536094},
      {0.975, 1, 12.706204736174693},
      {0.9999999999, 1, 3183098598.4671478},
      {0.9999999999999999, 1, 2867080569611329.3},
      {1e-300, 2, -7.0710678118654752e+149},
      {1e-200, 2, -7.0710678118654753e+99},
      {1e-100, 2, -7.0710678118654752e+49},
      {1e-20, 2, -7071067811.8654754},
      {0.025, 2, -4.3026527297494637},
      {0.3, 2, -0.61721339984836768},
      {0.975, 2, 4.3026527297494618},
      {0.9999999999, 2, 70710.675182734461},
      {0.9999999999999999, 2, 67108863.999999989},
      {1e-300, 7, -1.4457941326481904e+43},
      {1e-200, 7, -7.4884541014323533e+28},
      {1e-100, 7, -387862584049539.85},
      {1e-20, 7, -1445.7919808114369},
      {0.025, 7, -2.3646242515927853},
      {0.3, 7, -0.54910965794728505},
      {0.975, 7, 2.3646242515927847},
      {0.9999999999, 7, 53.835578846968519},
      {0.9999999999999999, 7, 382.10388811643211},
      {1e-300, 100, -9682.7342870695636},
      {1e-200, 100, -968.22280668187905},
      {1e-100, 100, -96.314743077830919},
      {1e-20, 100, -11.694684673177002},
      {0.025, 100, -1.9839715185235523},
      {0.3, 100, -0.52607627060034633},
      {0.975, 100, 1.9839715185235519},
      {0.9999999999, 100, 7.0833754641836894},
      {0.9999999999999999, 100, 9.8400397199425055},
      {1e-300, 1e4, -38.356384321004241},
      {1e-200, 1e4, -30.908646399585971},
      {1e-100, 1e4, -21.516974193914982},
      {1e-20, 1e4, -9.2824741532543047},
      {0.025, 1e4, -1.9602012398906262},
      {0.3, 1e4, -0.52441722834546679},
      {0.975, 1e4, 1.9602012398906259},
      {0.9999999999, 1e4, 6.3679413387372294},
      {0.9999999999999999, 1e4, 8.2235941049157559},
      {1e-300, 1e6, -37.059820872774391},
      {1e-200, 1e6, -30.212492774639322},
      {1e-100, 1e6, -21.275865985490619},
      {1e-20, 1e6, -9.2625410652916584},
      {0.025, 1e6, -1.959966356814107},
      {0.3, 1e6, -0.52440067986020892},
      {0.975, 1e6, 1.9599663568141067},
      {0.9999999999, 1e6, 6.3614068361697195},
      {0.9999999999999999, 1e6, 8.2096765294877211},
      {1e-300, 1e10, -37.047097571454183},
      {1e-200, 1e10, -30.205594869307726},
      {1e-100, 1e10, -21.273453802184924},
      {1e-20, 1e10, -9.2623401098955886},
      {0.025, 1e10, -1.9599639847772813},
      {0.3, 1e10, -0.52440051272475603},
      {0.975, 1e10, 1.959963984777281},
      {0.9999999999, 1e10, 6.3613408962920105},
      {0.9999999999999999, 1e10, 8.209536165638972},
      {1e-300, 1e20, -37.047096299361199},
      {1e-200, 1e20, -30.205594179579643},
      {1e-100, 1e20, -21.273453560965324},
      {1e-20, 1e20, -9.2623400897984076},
      {0.025, 1e20, -1.9599639845400542},
      {0.3, 1e20, -0.52440051270804082},
      {0.975, 1e20, 1.9599639845400539},
      {0.9999999999, 1e20, 6.3613408896974219},
      {0.9999999999999999, 1e20, 8.2095361516013869},
      {1e-300, 1e308, -37.047096299361199},
      {1e-200, 1e308, -30.205594179579643},
      {1e-100, 1e308, -21.273453560965324},
      {1e-20, 1e308, -9.2623400897984076},
      {0.025, 1e308, -1.9599639845400542},
      {0.3, 1e308, -0.52440051270804082},
      {0.975, 1e308, 1.9599639845400539},
      {0.9999999999, 1e308, 6.3613408896974219},
      {0.9999999999999999, 1e308, 8.2095361516013869}};
  for (const auto& c : cases) {
    const double got = tDistriQuantile(c.x, c.a);
    if (std::fabs(c.v) == kMax) {
      EXPECT_EQ(got, c.v) << c.x << " df " << c.a;
      continue;
    }
    EXPECT_LE(std::fabs(got - c.v), 1e-12 * std::fabs(c.v)) << c.x << " df " << c.a << ": " << got;
  }
}

// The upper quantile of a tiny alpha / 2, where 1 - alpha / 2 rounds to 1. mpmath: sqrt(2) *
// erfinv(1 - alpha), and below 1e-30 findroot on log(ncdf(-exp(s))) = log(alpha / 2).
TEST(StatisDistrib, ConfidenceIntervalOfTinyAlpha) {
  const T1 cases[] = {{0.05, 1.9599639845400542},
                      {1e-16, 8.3047854251941136},
                      {1e-20, 9.33604484923406},
                      {1e-300, 37.06578788077213}};
  for (const auto& c : cases)
    EXPECT_NEAR(ConfidenceInterval(c.x, 3, 9), c.v, 1e-14 * c.v) << c.x;
}

// ln B(a, b) where one argument dwarfs the other, or both are huge. mpmath at 400 digits:
// loggamma(a) + loggamma(b) - loggamma(a + b).
TEST(StatisDistrib, LnBetaOfLargeArguments) {
  const T2 cases[] = {{1e300, 1, -690.77552789821371},
                      {1e15, 2, -69.077552789821372},
                      {1e20, 1e20, -1.3862943611198906e+20},
                      {1e6, 0.5, -6.335390211057437},
                      {2e5, 3e5, -336510.76218907812},
                      {0.5, 1e300, -344.81539900618215},
                      {1e8, 7.5, -130.620741586634}};
  for (const auto& c : cases)
    EXPECT_NEAR(LnBeta(c.x, c.a), c.v, 1e-14 * std::fabs(c.v)) << c.x << ", " << c.a;
}

// P(a, x) and Q(a, x) for shapes up to 1e20, where the series and continued fraction would need
// sqrt(a) steps. mpmath at 40 digits: quad of exp(a ln a - a - loggamma(a) - a (u - log1p(u)))
// / (1 + u) over u = x / a - 1, split at multiples of 1 / sqrt(a) (it agrees with gammainc to
// 35 digits at a = 1e5).
TEST(StatisDistrib, IncompleteGammaOfLargeShapes) {
  struct { double x, a, p, q; } cases[] = {
      {1e10, 1e10, 0.50000132980760134, 0.49999867019239866},
      {100300.0, 1e5, 0.82863631125120765, 0.17136368874879235},
      {99000, 1e5, 0.00075741992117476797, 0.99924258007882523},
      {9980000.0, 1e7, 1.2364070637223815e-10, 0.99999999987635929},
      {1000000030000000.0, 1e15, 0.82860914469418106, 0.17139085530581894},
      {1e20, 1e20, 0.50000000001329808, 0.49999999998670192},
      {9.999999998e+19, 1e20, 0.022750143000132316, 0.97724985699986768},
      {1.000000001e+20, 1e20, 1.0, 7.6198060026120241e-24}};
  for (const auto& c : cases) {
    EXPECT_NEAR(IncompleteGamma(c.x, c.a), c.p, 1e-13 * c.p) << c.x << ", " << c.a;
    EXPECT_NEAR(IncompleteGammaCompl(c.x, c.a), c.q, 1e-13 * c.q) << c.x << ", " << c.a;
  }
  // chi-square with 1e10 degrees of freedom at its mean is P(5e9, 5e9).
  EXPECT_NEAR(Chi2DistriIntegral(1e10, 1e10), 0.50000188063194516, 1e-13);
}

// I_x(a, b) for both shapes large. mpmath at 60 digits: quad of the beta density, split at
// multiples of its standard deviation on the near side of x (it agrees with betainc to 58
// digits at a = 200, b = 300).
TEST(StatisDistrib, IncompleteBetaOfLargeShapes) {
  struct { double x, a, b, i, j; } cases[] = {
      {0.5, 1e20, 1e20, 0.5, 0.5},
      {0.50000000003, 1e20, 1e20, 0.80192806496500646, 0.19807193503499354},
      {0.3000000001, 3e19, 7e19, 0.98545183184879772, 0.014548168151202281},
      {0.2999999998, 3e19, 7e19, 6.3748198513482158e-6, 0.99999362518014865},
      {0.25, 1e7, 3e7, 0.5000242788541087, 0.4999757211458913},
      {0.2501, 1e7, 3e7, 0.92792701637422898, 0.072072983625771021},
      {0.499, 2e6, 2e6, 3.1670739972398196e-5, 0.9999683292600276},
      {0.4999999996, 1e19, 1e19, 0.00017330980846254385, 0.99982669019153746}};
  for (const auto& c : cases) {
    EXPECT_NEAR(IncompleteBeta(c.x, c.a, c.b), c.i, 1e-11 * c.i) << c.x << ", " << c.a;
    // The mirror, where 1 - x is exact: I_x(a, b) = 1 - I_(1-x)(b, a).
    if (c.x >= 0.5) {
      EXPECT_NEAR(IncompleteBeta(1 - c.x, c.b, c.a), c.j, 1e-11 * c.j) << c.x << ", " << c.a;
    }
  }
  EXPECT_EQ(IncompleteBeta(0.6, 5e9, 5e9), 1);
  // One shape large, the other moderate: F(x; d1, d2), mpmath as above on I(d1 x / (d1 x + d2),
  // d1 / 2, d2 / 2).
  struct { double x, d1, d2, v; } f[] = {{1, 1e5, 1e20, 0.50059470810479331},
                                         {1.01, 1e5, 1e20, 0.98713115962276636},
                                         {0.99, 1e6, 1e20, 6.5001711800871962e-13},
                                         {1.0000001, 1e15, 1e15, 0.94307684206606917}};
  for (const auto& c : f)
    EXPECT_NEAR(FDistriIntegral(c.x, c.d1, c.d2), c.v, 1e-10 * c.v) << c.x << ", " << c.d1;
  // Student's t with huge df: mpmath quad at 50 digits of the density over s = t - u from 0, in
  // steps of 1 / (4 |t|) and then to infinity (the same rule misses ncdf(t) by 4e-13 at most).
  const T2 t[] = {{-37, 1e15, 5.7255712252089364e-300}, {-2, 1e20, 0.022750131948179207},
                  {-5, 1e8, 2.866520550633643e-7},       {-37, 1e6, 9.1498654308975942e-300},
                  {-2, 1e7, 0.022750145445921477},       {-8, 2e7, 6.2212889798647837e-16},
                  {-30, 1.2e7, 4.9904001190088688e-198}};
  for (const auto& c : t) EXPECT_NEAR(tDistriIntegral(c.x, c.a), c.v, 1e-12 * c.v) << c.a;
  // F(1; d, d) = 1/2 by symmetry, for any d.
  for (double d : {1e6, 1e12, 1e20}) EXPECT_NEAR(FDistriIntegral(1, d, d), 0.5, 1e-12) << d;
}

// Every distribution function stays within [0, 1], whatever its parameters.
TEST(StatisDistrib, DistributionFunctionsStayInTheUnitInterval) {
  const double shapes[] = {1e-3, 0.5, 3, 1e5, 1e6 + 1, 1e10, 1e15, 1e20};
  const double xs[] = {1e-300, 1e-5, 0.3, 0.5, 0.999, 1, 7, 1e5, 1e10, 1e20, 1e300};
  for (double a : shapes)
    for (double b : shapes)
      for (double x : xs) {
        const double v[] = {IncompleteGamma(x, a), IncompleteGammaCompl(x, a),
                            Chi2DistriIntegral(x, a), FDistriIntegral(x, a, b),
                            tDistriIntegral(x, a), tDistriIntegral(-x, a),
                            IncompleteBeta(x < 1 ? x : 1 / x, a, b)};
        for (double y : v) EXPECT_TRUE(y >= 0 && y <= 1) << x << ", " << a << ", " << b << ": " << y;
      }
}

// Densities are 0 at +infinity (no 0 * ln(inf)).
TEST(StatisDistrib, DensitiesVanishAtInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(WeibullDensity(inf, 2, 1), 0);
  EXPECT_EQ(WeibullDensity(inf, 0.5, 3), 0);
  EXPECT_EQ(Chi2DistriDensity(inf, 1), 0);
  EXPECT_EQ(Chi2DistriDensity(inf, 7), 0);
  EXPECT_EQ(FDistriDensity(inf, 3, 5), 0);
  EXPECT_EQ(FDistriDensity(inf, 1, 1), 0);
}

// Counts beyond the 32-bit range: 0 where k cannot occur, no signed overflow on the way.
TEST(StatisDistrib, HypergeometricOfHugePopulations) {
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  EXPECT_EQ(HyperGeoDistriDensity(0.5, kMaxInt, kMaxInt, 5), 0);
  // Drawing everything gives the M successes for certain.
  EXPECT_NEAR(HyperGeoDistriDensity(0.5, kMaxInt, kMaxInt, 1073741824), 1, 1e-9);
}

// Every distribution routine against mpmath 1.3 at 60 digits, over the body, the far tails and
// shapes on both sides of where the double-precision forms hand over to the extended ones;
// 1e-13 relative everywhere (all values are normal doubles). The calls: npdf(x), ncdf(x);
// the quantiles by Newton steps in mpmath on ncdf / the t cdf from a nearby start, to a
// residual below 1e-40; t density gamma((v+1)/2) / (sqrt(v pi) gamma(v/2)) (1 + t^2/v)^(-(v+1)/2)
// and cdf betainc(v/2, 1/2, 0, v/(v+t^2), regularized=True)/2 (mirrored above 0); chi-square
// exp((k/2-1) ln x - x/2 - (k/2) ln 2 - loggamma(k/2)) and gammainc(k/2, 0, x/2,
// regularized=True); F exp(a ln(d1/d2) + (a-1) ln x - (a+b) ln(1 + d1 x/d2)) / beta(a, b) and
// betainc(a, b, 0, d1 x/(d1 x + d2), regularized=True), a = d1/2, b = d2/2; Weibull
// b/e (x/e)^(b-1) exp(-(x/e)^b); hypergeometric binomial(M, k) binomial(N-M, n-k) /
// binomial(N, n), M = round(p N).
struct TRel {
  void Check(double got, double expected, const char* what, double a, double b = 0) {
    const double r = std::fabs(got - expected) / std::fabs(expected);
    EXPECT_LE(r, 1e-13) << what << "(" << a << ", " << b << "): " << got << " vs " << expected;
  }
};

TEST(StatisDistrib, NormalAgainstMpmath) {
  const T1 pdf[] = {
      {0.3, 0.38138781546052409}, {-5.0, 1.4867195147342977e-6}, {12.5, 4.695195357975146e-35},
      {30.1, 7.3002593842806107e-198}, {-37.5, 1.7282337322841052e-306}};
  const T1 cdf[] = {
      {-25.3, 1.5971151302421998e-141}, {-8.1, 2.7479593923982285e-16},
      {-2.9, 0.0018658133003840385}, {-1.5, 0.066807201268858066}, {0.2, 0.57925970943910303},
      {1.9, 0.97128344018399819}, {5.5, 0.99999998101043753}};
  // Down to the smallest subnormal probability, and both sides of the body's range 0.075..0.925.
  const T1 quantile[] = {
      {5e-324, -38.467405617144346}, {1.1403e-320, -38.265696417170399},
      {1e-300, -37.047096299361199}, {3e-200, -30.169240931957729}, {1e-50, -14.933337534788489},
      {2.5e-17, -8.3866950033461155}, {1e-08, -5.6120012441747887}, {0.02, -2.053748910631823},
      {0.0751, -1.43882539275254}, {0.3, -0.52440051270804082}, {0.4999, -2.5066283008800749e-4},
      {0.77, 0.73884684918521369}, {0.924, 1.4325027208258119}, {0.999, 3.0902323061678133},
      {0.999999999999, 7.0344869100478352}};
  TRel w;
  for (const auto& c : pdf) w.Check(nDistriDensity(c.x), c.v, "nDistriDensity", c.x);
  for (const auto& c : cdf) w.Check(nDistriIntegral(c.x), c.v, "nDistriIntegral", c.x);
  for (const auto& c : quantile) w.Check(nDistriQuantile(c.x), c.v, "nDistriQuantile", c.x);
}

TEST(StatisDistrib, StudentAgainstMpmath) {
  struct { double x, df, pdf, cdf; } cases[] = {
      {-50.0, 1, 1.272730452554141e-4, 0.0063653491009727967},
      {-6.0, 1, 0.0086029698968592073, 0.05256845671125343},
      {-1.3, 1, 0.11833081270772887, 0.20871440016015273},
      {0.4, 1, 0.27440507429637126, 0.6211189415908434},
      {3.7, 1, 0.021668474212647423, 0.91597773717605241},
      {-50.0, 2.5, 2.0310443130525147e-6, 4.0652475424793604e-5},
      {-6.0, 2.5, 0.0030221622258788343, 0.0076408649427614503},
      {-1.3, 2.5, 0.14655461856085049, 0.15024339463535412},
      {0.4, 2.5, 0.3245870475278445, 0.63959036553463851},
      {3.7, 2.5, 0.013762333072841725, 0.97681521653906481},
      {-50.0, 7, 2.340054163627784e-11, 1.6756262977750201e-10},
      {-6.0, 7, 2.7037679977520594e-4, 2.7112917100140505e-4},
      {-1.3, 7, 0.16209295508952077, 0.11738391769618858},
      {0.4, 7, 0.35171521531491084, 0.64945916641479746},
      {3.7, 7, 0.0050443043616180724, 0.99617250431439434},
      {-50.0, 30, 5.5501278110750296e-31, 9.3577088296113563e-31},
      {-6.0, 30, 1.9486779083978797e-6, 6.9713843836023714e-7},
      {-1.3, 30, 0.16919064854071295, 0.10175047926905844},
      {0.4, 30, 0.36432194852885678, 0.65400474174290401},
      {3.7, 30, 0.0011661364480637614, 0.99956770007337636},
      {-50.0, 150, 2.7543100293320399e-95, 9.7280583807977374e-96},
      {-6.0, 150, 3.5224839041701559e-8, 7.0946045066233426e-9},
      {-1.3, 150, 0.17093322243428617, 0.097797526468266245},
      {0.4, 150, 0.36747661306700331, 0.65513721830414365},
      {3.7, 150, 5.4500950801349638e-4, 0.99984897078778599},
      {-6.0, 10000.0, 6.2640565431742582e-9, 1.0208092364613077e-9},
      {-1.3, 10000.0, 0.17136206330229282, 0.096815466091134268},
      {0.4, 10000.0, 0.36825822329547133, 0.65541746973757315},
      {3.7, 10000.0, 4.2647089518987931e-4, 0.99989162203025198}};
  // p = 0.4983 and 0.5034 lie where the quantile once took a large-df series for any df.
  const T2 quantile[] = {
      {1e-150, 1, -3.1830988618379067e+149}, {1e-20, 1, -3.1830988618379069e+19},
      {1e-06, 1, -318309.88618274349}, {0.01, 1, -31.820515953773957},
      {0.3, 1, -0.72654252800536094}, {0.4983, 1, -0.0053407582896277059},
      {0.5034, 1, 0.010681821264311083}, {0.6, 1, 0.32491969623290625},
      {0.995, 1, 63.656741162871524}, {0.999999999999, 1, 3.1831692790177965e+11},
      {1e-150, 2.5, -8.7654378822799919e+59}, {1e-20, 2.5, -8.765437882279991e+7},
      {1e-06, 2.5, -220.17342917823685}, {0.01, 2.5, -5.3531111730308743},
      {0.3, 2.5, -0.59730773825231749}, {0.4983, 2.5, -0.0046986394864731737},
      {0.5034, 2.5, 0.0093974242026443777}, {0.6, 2.5, 0.28145951274854759},
      {0.995, 2.5, 7.1637281389487829}, {0.999999999999, 2.5, 55306.663471176084},
      {1e-150, 7, -5.3893331297275803e+21}, {1e-20, 7, -1445.7919808114369},
      {1e-06, 7, -14.241469651981446}, {0.01, 7, -2.9979515668685284},
      {0.3, 7, -0.54910965794728505}, {0.4983, 7, -0.0044156988683475715},
      {0.5034, 7, 0.0088314961379362095}, {0.6, 7, 0.26316686135202275},
      {0.995, 7, 3.4994832973504933}, {0.999999999999, 7, 104.02215819037055},
      {1e-150, 30, -501785.75357609173}, {1e-20, 30, -22.658878371940183},
      {1e-06, 30, -5.8711171204188827}, {0.01, 30, -2.4572615424005914},
      {0.3, 30, -0.53001900390650451}, {0.4983, 30, -0.004296934047971582},
      {0.5034, 30, 0.0085939500794440026}, {0.6, 30, 0.25560536495191271},
      {0.995, 30, 2.749995653567225}, {0.999999999999, 30, 11.397227795416011},
      {1e-150, 150, -119.08493209810125}, {1e-20, 150, -10.78140283292357},
      {1e-06, 150, -4.9469398102665339}, {0.01, 150, -2.351464581778307},
      {0.3, 150, -0.52551674496524932}, {0.4983, 150, -0.0042683890967792332},
      {0.5034, 150, 0.008536856480183597}, {0.6, 150, 0.25379692204033829},
      {0.995, 150, 2.6090025658655379}, {0.999999999999, 150, 7.6711487460840683},
      {1e-150, 3000, -27.683899550143217}, {1e-20, 3000, -9.3297417766569386},
      {1e-06, 3000, -4.7627868161818434}, {0.01, 3000, -2.3275915345652573},
      {0.3, 3000, -0.5244562348036478}, {0.4983, 3000, -0.0042616360912467535},
      {0.5034, 3000, 0.0085233496079340015}, {0.6, 3000, 0.25336957166604225},
      {0.995, 3000, 2.577469134838608}, {0.999999999999, 3000, 7.0641874323466864}};
  TRel w;
  for (const auto& c : cases) {
    w.Check(tDistriDensity(c.x, c.df), c.pdf, "tDistriDensity", c.x, c.df);
    w.Check(tDistriIntegral(c.x, c.df), c.cdf, "tDistriIntegral", c.x, c.df);
  }
  for (const auto& c : quantile)
    w.Check(tDistriQuantile(c.x, c.a), c.v, "tDistriQuantile", c.x, c.a);
}

TEST(StatisDistrib, ChiSquareAndFAgainstMpmath) {
  struct { double x, df, pdf, cdf; } chi[] = {
      {0.005, 0.5, 12.304052812691592, 0.24657376563403012},
      {0.25, 0.5, 0.57892140748045989, 0.64015720608308411},
      {0.5, 0.5, 0.30378078659502494, 0.74367794473146104},
      {0.75, 0.5, 0.19779032668795399, 0.80479911260088011},
      {2.0, 0.5, 0.050733455954154179, 0.93207886798989119},
      {0.01, 1, 3.9695254747701176, 0.079655674554057964},
      {0.5, 1, 0.4393912894677224, 0.52049987781304654},
      {1, 1, 0.24197072451914335, 0.6826894921370859},
      {1.5, 1, 0.15386632280545526, 0.77932863808015321},
      {4, 1, 0.026995483256594026, 0.95449973610364159},
      {0.03, 3, 0.068070082341443547, 0.0013696051811913179},
      {1.5, 3, 0.23079948420818289, 0.31772966966378743},
      {3, 3, 0.15418032980376928, 0.60837482372891104},
      {4.5, 3, 0.089197716917722029, 0.78770971263986667},
      {12, 3, 0.00342557750011026, 0.99261683949464023},
      {0.2, 20, 1.2467446787312059e-15, 2.5163478067703162e-17},
      {10.0, 20, 0.018132788707821874, 0.031828057306204812},
      {20, 20, 0.062555017860566649, 0.54207028552814779},
      {30.0, 20, 0.01620358360986844, 0.93014633930059023},
      {80, 20, 1.5345025599360096e-9, 0.99999999607406777},
      {200.0, 400, 4.7169706027926174e-19, 9.3431500729883903e-19},
      {400, 400, 0.014098863842960411, 0.50940341800723633},
      {600.0, 400, 5.7795826436781092e-11, 0.99999999966288967},
      {1600, 400, 2.4123107309199496e-143, 1.0},
      {2500.0, 5000, 1.5668910652172874e-212, 3.131283085795708e-212},
      {5000, 5000, 0.0039892898254712236, 0.50265962110765488},
      {7500.0, 5000, 6.0932583235688053e-106, 1.0}};
  struct { double x, d1, d2, pdf, cdf; } f[] = {
      {0.01, 1.0, 1.0, 3.1515830315226799, 0.06345103486110714},
      {0.5, 1.0, 1.0, 0.30010543871903536, 0.39182655203060727},
      {1.0, 1.0, 1.0, 0.15915494309189534, 0.5},
      {2.5, 1.0, 1.0, 0.057519099547985183, 0.6409829640286239},
      {40.0, 1.0, 1.0, 0.0012275417586460252, 0.9001680340923813},
      {0.01, 2.0, 9.0, 0.98786556129093845, 0.0099391819061927965},
      {0.5, 2.0, 9.0, 0.56018800066584789, 0.3775688881490579},
      {1.0, 2.0, 9.0, 0.33164544248664766, 0.5946555702940973},
      {2.5, 2.0, 9.0, 0.088029777810325018, 0.86306479007282775},
      {40.0, 2.0, 9.0, 3.3627049669593632e-6, 0.99996674658421562},
      {0.01, 5.0, 10.0, 0.0099876868889753164, 4.0380698892661037e-5},
      {0.5, 5.0, 10.0, 0.68760700277062333, 0.22997511934989837},
      {1.0, 5.0, 10.0, 0.49547978348663871, 0.53488057346219959},
      {2.5, 5.0, 10.0, 0.093594754449685519, 0.89799772335573021},
      {40.0, 5.0, 10.0, 3.1780129205889742e-7, 0.99999729698120491},
      {0.01, 30.0, 40.0, 2.8642021284262605e-20, 1.9410598748985085e-23},
      {0.5, 30.0, 40.0, 0.32776773989415197, 0.025716709390037552},
      {1.0, 30.0, 40.0, 1.1594415974901373, 0.50651565584849957},
      {2.5, 30.0, 40.0, 0.012286154918042575, 0.9964479682076697},
      {40.0, 30.0, 40.0, 6.3352123413156021e-22, 1.0},
      {0.01, 100.0, 100.0, 9.3251653263638623e-69, 1.9019500844145674e-72},
      {0.5, 100.0, 100.0, 0.01102042200673948, 3.091368626070544e-4},
      {1.0, 100.0, 100.0, 1.989730934679469, 0.5},
      {2.5, 100.0, 100.0, 3.119248021908464e-5, 0.9999965024649764},
      {40.0, 100.0, 100.0, 4.2106371855215781e-53, 1.0},
      {0.01, 500.0, 3.0, 9.5734149719038054e-47, 1.0245434809032959e-50},
      {0.5, 500.0, 3.0, 0.58468050957108552, 0.11306718282556119},
      {1.0, 500.0, 3.0, 0.46115866287206649, 0.39254764685850474},
      {2.5, 500.0, 3.0, 0.11496520475817321, 0.7530619641064558},
      {40.0, 500.0, 3.0, 1.9756500206374518e-4, 0.99465124434710112}};
  TRel w;
  for (const auto& c : chi) {
    w.Check(Chi2DistriDensity(c.x, c.df), c.pdf, "Chi2DistriDensity", c.x, c.df);
    w.Check(Chi2DistriIntegral(c.x, c.df), c.cdf, "Chi2DistriIntegral", c.x, c.df);
  }
  for (const auto& c : f) {
    w.Check(FDistriDensity(c.x, c.d1, c.d2), c.pdf, "FDistriDensity", c.x, c.d1);
    w.Check(FDistriIntegral(c.x, c.d1, c.d2), c.cdf, "FDistriIntegral", c.x, c.d1);
  }
}

// The hypergeometric rows reach populations of 2^31 - 1, where a sum of log-binomial
// coefficients (ln C(N, n) near 1.5e9) once lost seven digits.
TEST(StatisDistrib, WeibullAndHypergeometricAgainstMpmath) {
  const T3 weibull[] = {
      {0.01, 0.5, 1.0, 4.5241870901797978}, {1.0, 0.5, 1.0, 0.18393972058572116},
      {4.0, 0.5, 1.0, 0.033833820809153173}, {9.0, 0.5, 1.0, 0.0082978447279773238},
      {0.01, 0.5, 3.0, 2.7248046601062536}, {1.0, 0.5, 3.0, 0.16205757687526842},
      {4.0, 0.5, 3.0, 0.045488258383504428}, {9.0, 0.5, 3.0, 0.017024251015485747},
      {0.01, 2.0, 1.0, 0.019998000099996667}, {1.0, 2.0, 1.0, 0.73575888234288464},
      {4.0, 2.0, 1.0, 9.0028139775407292e-7}, {9.0, 2.0, 1.0, 1.1951418959245322e-34},
      {0.01, 2.0, 3.0, 0.0022221975310013713}, {1.0, 2.0, 3.0, 0.19885318151430439},
      {4.0, 2.0, 3.0, 0.1502340581387254}, {9.0, 2.0, 3.0, 2.468196081733591e-4},
      {0.01, 7.5, 1.0, 7.4999999999999935e-13}, {1.0, 7.5, 1.0, 2.7590958087858174},
      {0.01, 7.5, 3.0, 1.9799391947518033e-16}, {1.0, 7.5, 3.0, 0.0019794165758430937},
      {4.0, 7.5, 3.0, 0.002839117157968502}};
  struct { double p; int N, n, k; double v; } hyper[] = {
      {0.3, 1000, 100, 30, 0.091475039239264417}, {0.3, 1000, 100, 10, 4.2590057331166672e-7},
      {0.5, 1000000, 500000, 250000, 0.0015957679247793383},
      {0.5, 1000000, 500000, 251000, 5.3531764651796484e-7},
      {0.587483375652259, 2147483647, 993307639, 583680858, 3.6070507333174691e-33},
      {0.5585377174076902, 2147483647, 1080345861, 603462848, 4.0878133245475674e-9},
      {0.25, 40, 10, 0, 0.035444631438589293}, {0.9, 100000, 3, 3, 0.72899756996129932},
      {0.001, 2147483647, 2000000, 2150, 3.5187217895303185e-5}};
  TRel w;
  for (const auto& c : weibull)
    w.Check(WeibullDensity(c.x, c.a, c.b), c.v, "WeibullDensity", c.x, c.a);
  for (const auto& c : hyper)
    w.Check(HyperGeoDistriDensity(c.p, c.N, c.n, c.k), c.v, "HyperGeoDistriDensity", c.N, c.k);
}

// Q(a, x) below x = a + 1, where the series gives P and a small shape leaves Q tiny: 1 - P
// would keep only the digits of P. mpmath: gammainc(a, x, inf, regularized=True).
TEST(StatisDistrib, IncompleteGammaComplementBelowTheMean) {
  const T2 cases[] = {{0.9, 0.001, 0.0002604296998218178},
                      {0.5, 0.01, 0.0056267561939671841},
                      {1.5, 0.7, 0.13371725665384741},
                      {3.0, 2.5, 0.3062189184132784}};
  for (const auto& c : cases)
    EXPECT_NEAR(IncompleteGammaCompl(c.x, c.a), c.v, 1e-14 * c.v) << c.x << ", " << c.a;
}

}  // namespace
}  // namespace quor
