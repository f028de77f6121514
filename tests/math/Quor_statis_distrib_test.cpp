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
    if (c.x >= 0.5)
      EXPECT_NEAR(IncompleteBeta(1 - c.x, c.b, c.a), c.j, 1e-11 * c.j) << c.x << ", " << c.a;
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

}  // namespace
}  // namespace quor
