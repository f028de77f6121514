// Tests of TRandGen: the table rules, the errors, and 10^6 draws of each built-in shape checked
// against the distribution's mean and variance (within 4 standard errors) and by a
// Kolmogorov-Smirnov test at the 0.1% level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "math/Quor_statis.h"
#include "math/internal/Quor_kernels.h"
#include "platform/core/Random.h"
#include "KernelPaths.h"

namespace quor {
namespace {

TEST(StatisRandGen, TableRules) {
  TRandGen g(nullptr);
  EXPECT_EQ(g.Resolution(), 500);
  EXPECT_EQ(g.LowBorder(), 0);
  EXPECT_EQ(g.HighBorder(), 0);
  for (int res : {5, 10000}) {
    g.SetProbability(7, 0.25);
    g.SetResolution(res);
    EXPECT_EQ(g.Resolution(), res == 5 ? 10 : 4000);
    for (int i = 1; i <= g.Resolution(); ++i) ASSERT_EQ(g.Probability(i), 1.0) << i;
  }
  g.SetResolution(10);
  g.SetHighBorder(10);
  EXPECT_EQ(g.Lambda(1), 0);
  EXPECT_EQ(g.Lambda(10), 9);
  EXPECT_EQ(g.Lambda(11), 10);
  EXPECT_EQ(g.Lambda(0), 0);
  EXPECT_EQ(g.IndexOfLambda(9.5), 10);
  EXPECT_EQ(g.IndexOfLambda(10), 11);
  EXPECT_EQ(g.IndexOfLambda(-1), 0);
  EXPECT_EQ(g.IndexOfLambda(std::nan("")), 0);
  g.SetProbability(3, 1.7);
  EXPECT_EQ(g.Probability(3), 1);
  g.SetProbability(3, -0.2);
  EXPECT_EQ(g.Probability(3), 0);
  g.SetProbability(3, std::nan(""));
  EXPECT_EQ(g.Probability(3), 1);
  g.SetProbability(0, 0.5);
  EXPECT_EQ(g.Probability(0), 0);
  EXPECT_EQ(g.Probability(11), 0);
  // Normalize maps the entries onto 0..1.
  g.SetProbability(3, 0.2);
  g.SetProbability(4, 0.6);
  g.Normalize();
  EXPECT_EQ(g.Probability(3), 0);
  EXPECT_NEAR(g.Probability(4), 0.5, 1e-15);
  EXPECT_EQ(g.Probability(5), 1);
}

TEST(StatisRandGen, ShapesFillTheTable) {
  TRandGen g(nullptr);
  g.SetResolution(20);
  g.SetLowBorder(-1);
  g.SetHighBorder(9);
  g.Chi2Distri(3);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(g.Probability(i), 0) << i;  // cells starting below 0
  EXPECT_EQ(g.Probability(3), 0);                                     // the density at 0 itself
  EXPECT_NEAR(g.Probability(5), Chi2DistriDensity(1, 3), 1e-16);
  g.NormalDistri(4, 2);
  EXPECT_NEAR(g.Probability(11), 1, 1e-16);  // lambda 4
  EXPECT_NEAR(g.Probability(13), std::exp(-0.125), 1e-16);
  g.WeibullDistri(2, 3);
  EXPECT_EQ(g.Probability(7), WeibullDensity(2, 2, 3));
  EXPECT_TRUE(g.Standardize());
  double hi = 0;
  for (int i = 1; i <= 20; ++i) hi = std::max(hi, g.Probability(i));
  EXPECT_EQ(hi, 1);
  g.UniformDistri();
  EXPECT_EQ(g.Probability(1), 1);
}

// A table without a positive entry can accept no draw: it is an error, not a number.
TEST(StatisRandGen, EmptyTableRaises) {
  TRandGen g(nullptr);
  g.SetName("gen");
  g.SetHighBorder(1);
  for (int i = 1; i <= g.Resolution(); ++i) g.SetProbability(i, 0);
  EXPECT_FALSE(g.Standardize());
  try {
    g.Random();
    ADD_FAILURE();
  } catch (const EQuorStatisError& e) {
    EXPECT_STREQ(e.what(), "Component \"gen\": the probability table has no positive entry");
  }
  g.SetProbability(500, 0.5);  // the last entry alone still yields numbers, in the last two cells
  EXPECT_GE(g.Random(), 0.996);
  g.SetLowBorder(10);  // a normal shape far outside the interval underflows to zeros
  g.SetHighBorder(11);
  g.NormalDistri(0, 0.1);
  EXPECT_THROW(g.Random(), EQuorStatisError);
}

// With one degree of freedom the density is infinite at 0; the first cell gets its probability
// from the distribution function instead, and draws stay finite.
TEST(StatisRandGen, ChiSquareOneDegreeIsFinite) {
  TRandGen g(nullptr);
  g.SetResolution(4000);
  g.SetHighBorder(20);
  g.Chi2Distri(1);
  for (int i = 1; i <= 4000; ++i) ASSERT_TRUE(std::isfinite(g.Probability(i))) << i;
  const double h = 20.0 / 4000;
  EXPECT_NEAR((g.Probability(1) + g.Probability(2)) * h / 2, Chi2DistriIntegral(h, 1), 1e-15);
  ASSERT_TRUE(g.Standardize());
  RandSeed = 5;
  for (int i = 0; i < 1000; ++i) {
    const double x = g.Random();
    ASSERT_TRUE(x >= 0 && x < 20) << x;
  }
}

using test::ForEachKernelPath;

// One draw by its definition, from the generator's numbers one call at a time.
double DrawByDefinition(const TRandGen& g) {
  const int res = g.Resolution();
  int c = 1;
  double r = 0;
  for (int attempt = 0; attempt < 100001; ++attempt) {
    c = Random(res) + 1;
    r = Random();
    const double y = c < res ? g.Probability(c) + (g.Probability(c + 1) - g.Probability(c)) * r
                             : g.Probability(c) * (1 - r);
    if (y >= 1 || Random() < y) break;
  }
  return g.LowBorder() + (c - 1 + r) * (g.HighBorder() - g.LowBorder()) / res;
}

TEST(StatisRandGen, SameSeedSameSequence) {
  TRandGen g(nullptr);
  g.SetLowBorder(-4);
  g.SetHighBorder(4);
  g.NormalDistri(0, 1);
  RandSeed = 2024;
  std::vector<double> a(1000), b(1000);
  for (double& x : a) x = g.Random();
  RandSeed = 2024;
  for (double& x : b) x = g.Random();
  EXPECT_EQ(a, b);
  EXPECT_NE(a[0], a[1]);
}

// Each draw takes its numbers from the platform generator: a cell by Random(Resolution), a
// position in it by Random(), and, unless the entry reaches 1, an acceptance number by Random().
TEST(StatisRandGen, DrawsComeFromThePlatformGenerator) {
  TRandGen g(nullptr);
  g.SetLowBorder(2);
  g.SetHighBorder(4);
  g.SetResolution(10);
  for (int i = 1; i <= 9; ++i) g.SetProbability(i, 1);
  RandSeed = 31;
  std::vector<double> drawn(200);
  for (double& x : drawn) x = g.Random();
  const int32_t after = RandSeed;
  RandSeed = 31;
  for (double x : drawn) {
    int c;
    double r;
    for (;;) {
      c = Random(10) + 1;
      r = Random();
      if (c < 10 || Random() < 1 - r) break;  // the last cell falls from 1 to 0
    }
    ASSERT_DOUBLE_EQ(x, 2 + (c - 1 + r) * 0.2);
  }
  EXPECT_EQ(RandSeed, after);
}

// Draws from fixed seeds, recorded from the form that takes the generator's numbers one call
// at a time: the numbers, their order and the seed left behind must not change. The tables
// cover the normal shape, entries reaching 1 (accepted without a third number) and a table
// that accepts rarely, so that draws run through long chains of attempts. Every instruction
// path gives the same.
void CheckRecordedDraws() {
  const struct {
    const char* name;
    double lo, hi;
    int resolution;
    std::function<void(TRandGen&)> table;
    int32_t seed;
    double first[4], sum1000;
    int32_t after;
  } cases[] = {
      {"normal", -5, 5, 500, [](TRandGen& g) { g.NormalDistri(0, 1); }, 1,
       {1.4599674229742963, 1.7659139006026088, 0.091466452805325282, 1.8467742226133126},
       10.572945289802739, 265813965},
      {"entries of 1", 0, 3, 10,
       [](TRandGen& g) {
         for (int i = 1; i <= 10; ++i) g.SetProbability(i, i % 3 == 0 || i == 4 ? 1.0 : 0.1 * i);
       },
       77,
       {1.4747569717699662, 2.0926121769938617, 0.70976947804447266, 1.4891189867863432},
       1623.8033912955555, 237792591},
      {"rare acceptance", -1, 2, 37,
       [](TRandGen& g) {
         for (int i = 1; i <= 37; ++i) g.SetProbability(i, i < 30 ? 0.0 : 0.02);
       },
       -5,
       {1.6614578998509191, 1.7812552051366985, 1.5367850036347739, 1.7833852577149063},
       1641.3212074969731, 40654172},
  };
  for (const auto& c : cases) {
    TRandGen g(nullptr);
    g.SetLowBorder(c.lo);
    g.SetHighBorder(c.hi);
    g.SetResolution(c.resolution);
    c.table(g);
    RandSeed = c.seed;
    for (double expected : c.first) EXPECT_EQ(g.Random(), expected) << c.name;
    double sum = 0;
    for (int i = 0; i < 1000; ++i) sum += g.Random();
    EXPECT_EQ(sum, c.sum1000) << c.name;
    EXPECT_EQ(RandSeed, c.after) << c.name;
  }
  // A table that (practically) never accepts: each draw ends after its 100001st attempt with
  // that attempt's position, having taken three numbers per attempt.
  TRandGen g(nullptr);
  g.SetLowBorder(0);
  g.SetHighBorder(1);
  g.SetResolution(10);
  for (int i = 1; i <= 10; ++i) g.SetProbability(i, i == 10 ? 1e-300 : 0);
  RandSeed = 99;
  EXPECT_EQ(g.Random(), 0.17208765933755785);
  EXPECT_EQ(RandSeed, -236807274);
  EXPECT_EQ(g.Random(), 0.59097440121695399);
  EXPECT_EQ(RandSeed, -592569603);
}

TEST(StatisRandGen, RecordedDraws) { ForEachKernelPath(CheckRecordedDraws); }

// Draws may be made ahead, but every draw must be the one its definition gives from the seed
// and the table as they are at that moment: other uses of the generator, a new seed, a changed
// table or border, a second generator or another instruction path in between.
TEST(StatisRandGen, DrawsFollowTheSeedAndTableOfTheMoment) {
  TRandGen g(nullptr), other(nullptr);
  g.SetLowBorder(-3);
  g.SetHighBorder(3);
  g.SetResolution(40);
  for (int i = 1; i <= 40; ++i) g.SetProbability(i, i % 7 == 0 ? 1.0 : std::fabs(std::sin(i)) / 2);
  other.SetHighBorder(1);
  other.NormalDistri(0.5, 0.1);
  const std::function<void()> between[] = {
      [] {},
      [] { Random(); },
      [] { RandSeed = 12345; },
      [&] { other.Random(); },
      [&] { g.SetProbability(7, 0.25); },
      [&] { g.SetProbability(7, 1.0); },
      [&] { g.SetLowBorder(g.LowBorder() - 1); },
      [&] {
        g.SetResolution(40);
        for (int i = 1; i <= 40; ++i) g.SetProbability(i, 0.5 + i / 80.0);
      },
      [&] { g.NormalDistri(0, 1); },
      [] { detail::LimitKernelPath(detail::TKernelPath::portable); },
      [] { detail::LimitKernelPath(detail::WidestKernelPath()); },
  };
  const auto limit = detail::LimitKernelPath(detail::WidestKernelPath());
  RandSeed = 77;
  for (int round = 0; round < 3; ++round)
    for (size_t k = 0; k < std::size(between); ++k) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", change " << k);
      between[k]();
      // A run of draws long enough for the batches to grow, then the next change.
      for (int i = 0; i < 300; ++i) {
        const int32_t seed = RandSeed;
        const double want = DrawByDefinition(g);
        const int32_t after = RandSeed;
        RandSeed = seed;
        ASSERT_EQ(g.Random(), want) << i;
        ASSERT_EQ(RandSeed, after) << i;
      }
    }
  detail::LimitKernelPath(limit);
}

struct TMoments {
  double mean = 0, var = 0, seMean = 0, seVar = 0;
};

TMoments SampleMoments(const std::vector<double>& x) {
  const double n = static_cast<double>(x.size());
  long double s = 0;
  for (double v : x) s += v;
  const double m = static_cast<double>(s / n);
  long double m2 = 0, m4 = 0;
  for (double v : x) {
    const long double d = v - m;
    m2 += d * d;
    m4 += d * d * d * d;
  }
  TMoments r;
  r.mean = m;
  r.var = static_cast<double>(m2 / (n - 1));
  r.seMean = std::sqrt(r.var / n);
  r.seVar = std::sqrt(static_cast<double>(m4 / n) - r.var * r.var) / std::sqrt(n);
  return r;
}

double KSDistance(std::vector<double> x, const std::function<double(double)>& Cdf) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double D = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double F = Cdf(x[i]);
    D = std::max({D, std::fabs((i + 1) / n - F), std::fabs(i / n - F)});
  }
  return D;
}

// The distribution function of the table itself: the density runs linearly from each entry to
// the next, and in the last cell down to 0.
class TTableCdf {
 public:
  explicit TTableCdf(const TRandGen& g) : lo(g.LowBorder()), R(g.Resolution()) {
    h = (g.HighBorder() - lo) / R;
    for (int k = 1; k <= R; ++k) {
      e.push_back(g.Probability(k));
      next.push_back(k < R ? g.Probability(k + 1) : 0.0);
      below.push_back(total);
      total += h * (e.back() + next.back()) / 2;
    }
  }
  double operator()(double x) const {
    const double u = (x - lo) / h;
    if (!(u >= 0)) return 0;
    if (u >= R) return 1;
    const size_t k = static_cast<size_t>(u);
    const double t = u - static_cast<double>(k);
    return (below[k] + h * (e[k] * t + (next[k] - e[k]) * t * t / 2)) / total;
  }

 private:
  double lo, h = 0, total = 0;
  int R;
  std::vector<double> e, next, below;
};

struct TShapeCase {
  const char* name;
  double lo, hi;
  std::function<void(TRandGen&)> shape;
  double mean, var;  // of the distribution (scipy.stats.<dist>.mean() / .var())
  std::function<double(double)> cdf;
  // The density of chi-square with one degree of freedom is singular at 0: inside the first
  // cell the linear interpolation misses the true distribution function by about 0.01, more
  // than 10^6 draws resolve, so its draws are tested against the table's own distribution only.
  bool tableOnly = false;
};

TEST(StatisRandGen, DrawsFollowEachDistribution) {
  const TShapeCase cases[] = {
      {"normal(1, 2)", -9, 11, [](TRandGen& g) { g.NormalDistri(1, 2); }, 1, 4,
       [](double x) { return nDistriIntegral((x - 1) / 2); }},
      {"t(5)", -40, 40, [](TRandGen& g) { g.tDistri(5); }, 0, 5.0 / 3,
       [](double x) { return tDistriIntegral(x, 5); }},
      {"chi2(4)", 0, 40, [](TRandGen& g) { g.Chi2Distri(4); }, 4, 8,
       [](double x) { return Chi2DistriIntegral(x, 4); }},
      {"chi2(1)", 0, 20, [](TRandGen& g) { g.Chi2Distri(1); }, 1, 2,
       [](double x) { return Chi2DistriIntegral(x, 1); }, true},
      {"F(5, 10)", 0, 40, [](TRandGen& g) { g.FDistri(5, 10); }, 1.25, 1.3541666666666667,
       [](double x) { return FDistriIntegral(x, 5, 10); }},
      {"Weibull(2, 1.5)", 0, 6, [](TRandGen& g) { g.WeibullDistri(2, 1.5); },
       1.329340388179137, 0.4828541323557416,
       [](double x) { return 1 - std::exp(-(x / 1.5) * (x / 1.5)); }}};
  const int n = 1000000;
  const double ksCritical = 1.94947 / std::sqrt(double(n));  // Kolmogorov's 0.999 quantile
  for (const auto& c : cases) {
    TRandGen g(nullptr);
    g.SetResolution(4000);
    g.SetLowBorder(c.lo);
    g.SetHighBorder(c.hi);
    c.shape(g);
    ASSERT_TRUE(g.Standardize()) << c.name;
    RandSeed = 12345;
    std::vector<double> x(n);
    for (double& v : x) v = g.Random();
    const TMoments m = SampleMoments(x);
    EXPECT_NEAR(m.mean, c.mean, 4 * m.seMean) << c.name;
    EXPECT_NEAR(m.var, c.var, 4 * m.seVar) << c.name;
    EXPECT_LT(KSDistance(x, TTableCdf(g)), ksCritical) << c.name;
    if (!c.tableOnly) {
      EXPECT_LT(KSDistance(std::move(x), c.cdf), ksCritical) << c.name;
    }
  }
}

// The last cell's density falls to 0 at the upper border, so the mean of a uniform table over
// [2, 4] lies a little below 3: with 500 cells of width h, 499 full cells and half of the last,
// whose centre of mass lies at h/3.
TEST(StatisRandGen, UniformTableMean) {
  TRandGen g(nullptr);
  g.SetLowBorder(2);
  g.SetHighBorder(4);
  const double h = 2.0 / 500;
  double first = 0;
  for (int k = 0; k < 499; ++k) first += h * (2 + (k + 0.5) * h);
  const double mean = (first + h / 2 * (2 + 499 * h + h / 3)) / (499.5 * h);
  RandSeed = 99;
  std::vector<double> x(200000);
  for (double& v : x) {
    v = g.Random();
    ASSERT_TRUE(v >= 2 && v < 4) << v;
  }
  const TMoments m = SampleMoments(x);
  EXPECT_LT(mean, 3);
  EXPECT_NEAR(m.mean, mean, 4 * m.seMean);
}

}  // namespace
}  // namespace quor
